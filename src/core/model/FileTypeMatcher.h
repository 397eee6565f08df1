// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

#include <QList>
#include <QString>

#include <optional>

// The lifespan that the file-type rules give a file. Gives the same answer as asking each
// rule's matches() in list order, but reads the rules' extension lists once instead of once per
// file: adding thousands of files stays cheap.
class FileTypeMatcher {
public:
    explicit FileTypeMatcher(const QList<EphemoraFileTypeRule>& rules);

    // The lifespan of the first enabled rule that lists the path's extension.
    std::optional<qint64> lifespanFor(const QString& path) const;

private:
    struct Entry {
        QString extension; // lower case, without the dot
        qint64 lifespanMinutes = 0;
    };
    // In rule order, so the first entry that fits belongs to the first rule that matches.
    QList<Entry> m_entries;
};
