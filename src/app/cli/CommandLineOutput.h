// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the options for scripts print: the answer on standard output (a table or lines for
// people, JSON with --json), and on standard error one line for each path that was not done,
// naming it and saying why. Texts for people follow the desktop's language; times are local.
namespace CommandLineOutput {

struct Printed {
    QByteArray out;
    QStringList errors;
    int status = 0; // 0: everything done; 1: some path or the command as a whole was not
};

// now: for the time until each Recovery record is purged.
Printed print(CommandAction action, const CommandReport& report, bool json, Timestamp now);

// The line for one path that was not done.
QString failureLine(CommandAction action, const PathOutcome& outcome);

} // namespace CommandLineOutput
