// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"
#include "platform/process/CommandLine.h"

#include <QString>
#include <QStringList>

#include <optional>

// The options of `ephemora`: the plain launch (paths to add with the rules' lifespan, as Open
// With hands them over, or --add-selection) and the options for scripts, which act on the list
// through the running program or on the data folder without it.
namespace CommandLineOptions {

struct Parsed {
    enum class Outcome {
        Launch,  // start the program, or hand paths or the selection to the running one
        Script,  // one of the options for scripts: request
        Help,    // print text and exit 0
        Version, // print text and exit 0
        Usage,   // print problems and exit 2
    };
    Outcome outcome = Outcome::Launch;

    // Launch
    QStringList paths; // the arguments as given; CommandLine::read makes paths of them
    bool atLogin = false;
    bool addSelection = false;

    // Script
    CommandRequest request;
    bool json = false;
    // Arguments that name no path (left out of request.paths).
    QList<CommandLine::Refused> refused;

    // Help, Version and Usage
    QString text;
};

// arguments: as QCoreApplication::arguments() has them, the program's name first. notUtf8: the
// arguments read from bytes that are not UTF-8. Relative paths are taken from currentFolder.
Parsed parse(const QStringList& arguments, const QString& currentFolder,
             const QStringList& notUtf8 = {});

} // namespace CommandLineOptions
