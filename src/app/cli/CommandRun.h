// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/cli/CommandLineOutput.h"
#include "core/commands/CommandTypes.h"
#include "core/storage/AppPaths.h"

#include <QDBusConnection>
#include <QString>

// An option for scripts, run where the list lives: through the running Ephemora when one on the
// session bus owns this data folder, else on the data folder itself under its lock, with the
// same engine code and no display. Either way the files end up as the program leaves them.
namespace CommandRun {

// bus: the session bus (or none); applicationId: the name the running program owns on it.
CommandLineOutput::Printed run(const CommandRequest& request, bool json, const AppPaths& paths,
                               const QDBusConnection& bus, const QString& applicationId);

// On the data folder alone; false (and nothing done) when another process holds its lock.
// lockHolder: the process that holds the lock, when known.
bool runOnDataFolder(const CommandRequest& request, const AppPaths& paths, CommandReport& report,
                     QString* lockProblem = nullptr, qint64* lockHolder = nullptr);

} // namespace CommandRun
