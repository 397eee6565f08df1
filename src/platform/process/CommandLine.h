// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// What the program is asked on its command line: files to put on a countdown.
namespace CommandLine {

// The arguments as absolute local paths, resolved against currentFolder; file: URIs are
// taken as their local path when they name no host, other URIs are dropped.
QStringList absolutePaths(const QStringList& arguments, const QString& currentFolder);

} // namespace CommandLine
