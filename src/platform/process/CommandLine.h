// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// What the program is asked on its command line: files to put on a countdown.
namespace CommandLine {

// The arguments as absolute local paths, resolved against currentFolder; a file: URI is taken
// as the path FileUris::localPath reads in it, and dropped when it reads none, as are other
// URIs.
QStringList absolutePaths(const QStringList& arguments, const QString& currentFolder);

} // namespace CommandLine
