// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the program is asked on its command line: files to put on a countdown.
namespace CommandLine {

// The arguments as absolute local paths, resolved against currentFolder; a file: URI is taken
// as the path FileUris::localPath reads in it, and dropped when it reads none, as are other
// URIs.
QStringList absolutePaths(const QStringList& arguments, const QString& currentFolder);

// Why a path given on the command line cannot be added.
enum class Refusal {
    NotLocal,   // a URI that names no local file
    Missing,    // nothing there
    LinkToNone, // a symbolic link whose target is not there
    Empty,      // an empty argument (an unset variable in a script)
    NotUtf8,    // bytes that are not UTF-8: read as text, they would name another path
};

struct Refused {
    QString argument; // as it was given
    Refusal reason;
};

struct Request {
    QStringList paths; // absolute, and something is there (behind a link, too)
    QList<Refused> refused;
};

// The arguments as absolutePaths() reads them, split into the paths that can be added and the
// ones that cannot, with the reason; the order of each is the order given.
Request read(const QStringList& arguments, const QString& currentFolder);

// The arguments of the options for scripts (--lock, --restore...): made absolute as
// absolutePaths() does, without looking at the disk, which the store does itself. Arguments
// that name no path are refused: URIs of other places, empty ones, and those whose text is in
// notUtf8 (read from bytes that were not UTF-8).
Request readPaths(const QStringList& arguments, const QString& currentFolder,
                  const QStringList& notUtf8 = {});

// One line for standard error: which argument was not added, and why.
QString refusalLine(const Refused& refused);
// The same for an option that acts on listed paths: which argument names no path, and why.
QString unusableLine(const Refused& refused);
// The same for a path the running program refuses as its own data.
QString ownDataLine(const QString& path);

} // namespace CommandLine
