// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// Plain text rules for paths and names, used alike by rule matching, the Recovery folder's
// numbered names and the icon cache.
namespace PathNames {

// The last component of a path ("/a/b.txt" gives "b.txt", "/a/b/" gives "b", "/" gives "/").
QString lastComponent(const QString& path);

// The folder part of a path ("/a/b.txt" gives "/a", "/b" gives "/"); empty for a bare name.
QString parentPath(const QString& path);

// The text after the last "." of a name (of the last component when given a path). A name
// that starts with its only dot (".profile") or ends with a dot ("notes.") has no extension.
QStringView extension(QStringView name);

// The name without "." and extension ("backup.tar.gz" gives "backup.tar"); the whole name when
// it has no extension.
QStringView baseName(QStringView name);

// Absolute form without "." and ".." components, repeated or trailing separators; links are
// not resolved. A relative path is taken against the current folder.
QString standardized(const QString& path);
// Whether a path is in that form already: absolute, with no empty, "." or ".." component and no
// trailing separator.
bool isStandard(QStringView path);

} // namespace PathNames
