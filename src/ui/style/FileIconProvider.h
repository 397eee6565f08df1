// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

// The desktop's icon for a file or folder, 24 × 24, cached by extension: one lookup per
// distinct extension for the life of the process, every later call a single hash lookup.
class FileIconProvider {
public:
    static constexpr int iconSize = 24;

    static FileIconProvider& shared();

    // The lower-cased extension of the last path component, or "_blank" without one.
    static QString cacheKey(const QString& path);

    // Never null. Every path with the same key gets the very same pixmap.
    QPixmap icon(const QString& path);

    qsizetype cacheSize() const { return m_cache.size(); }

private:
    QPixmap lookUp(const QString& path) const;

    QHash<QString, QPixmap> m_cache;
};
