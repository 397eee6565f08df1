// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/CommandRun.h"

#include "core/base/Log.h"
#include "core/commands/ItemCommands.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Clock.h"
#include "core/storage/DataFolderLock.h"
#include "core/storage/SettingsStore.h"
#include "platform/dbus/CommandClient.h"
#include "platform/xdg/FreedesktopTrash.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>

#include <syslog.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameFolder(const QString& a, const QString& b)
{
    return !a.isEmpty() &&
           FileSystem::resolvePath(a).value_or(a) == FileSystem::resolvePath(b).value_or(b);
}

// The program on the bus, when it is the one that owns this data folder.
std::optional<CommandReport> throughRunningProgram(const CommandRequest& request, bool json,
                                                   const AppPaths& paths,
                                                   const QDBusConnection& bus,
                                                   const QString& applicationId)
{
    if (!bus.isConnected() || !bus.interface()) {
        return std::nullopt;
    }
    // Its unique name: every call of the command reaches that one process, and none can make
    // the bus start the program should it quit meanwhile.
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(applicationId);
    if (!owner.isValid() || owner.value().isEmpty()) {
        return std::nullopt;
    }
    CommandClient client(bus, owner.value());
    if (!sameFolder(client.dataFolder(), paths.dataFolder())) {
        return std::nullopt; // another data folder's, or one that offers no interface
    }
    return client.run(request, json);
}

// The process that owns the name on the bus; 0 when none does.
qint64 ownerProcess(const QDBusConnection& bus, const QString& applicationId)
{
    if (!bus.isConnected() || !bus.interface()) {
        return 0;
    }
    const QDBusReply<uint> pid = bus.interface()->servicePid(applicationId);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

// The engine's own lines go to the journal only: what the user needs to know is said once, in
// the lines of the command line, as it is when the running program answers.
class JournalOnly {
public:
    JournalOnly()
    {
        Log::setSink([](const QString& line) {
            openlog("ephemora", LOG_PID, LOG_USER);
            syslog(LOG_WARNING, "%s", line.toUtf8().constData());
        });
    }
    ~JournalOnly() { Log::setSink({}); }
    JournalOnly(const JournalOnly&) = delete;
    JournalOnly& operator=(const JournalOnly&) = delete;
};

} // namespace

namespace CommandRun {

bool runOnDataFolder(const CommandRequest& request, const AppPaths& paths, CommandReport& report,
                     QString* lockProblem, qint64* lockHolder)
{
    // As the program starts: the lock first, then what a crash left behind, then the lists.
    // A command that only reads also reads a folder it may not write.
    DataFolderLock lock(paths);
    const DataFolderLock::Use use = CommandActions::changesData(request.action)
                                        ? DataFolderLock::Use::Writing
                                        : DataFolderLock::Use::ReadingOnly;
    if (lock.acquire(use) != DataFolderLock::Outcome::Acquired) {
        if (lockProblem) {
            *lockProblem = lock.problem();
        }
        if (lockHolder) {
            *lockHolder = lock.holder();
        }
        return false;
    }
    const JournalOnly journal;
    lock.removeLeftovers();
    const SystemClock& clock = SystemClock::instance();
    FreedesktopTrash trash(paths.dataHome(), clock, lock.journal());
    NullDesktopServices desktop;
    NullThemeApplier theme;
    SettingsStore settingsStore(paths, clock);
    // No DiskWork of its own: the file work is done before each call returns.
    EphemoraStore store(settingsStore, {clock, trash, desktop, theme, nullptr, lock.journal()});
    ItemCommands commands(store);

    bool done = false;
    QEventLoop loop;
    commands.run(request, [&](const CommandReport& answer) {
        report = answer;
        done = true;
        loop.quit();
    });
    if (!done) {
        loop.exec();
    }

    // What the program would write on its way: the lists, when anything changed them (reading
    // them may have purged expired Recovery records), and the settings a command changed.
    const bool changes = CommandActions::changesData(request.action);
    bool written = true;
    const auto note = [&written](bool ok) { written = written && ok; };
    QObject::connect(&store, &EphemoraStore::stateSaved, note);
    QObject::connect(&store, &EphemoraStore::recoverySaved, note);
    QObject::connect(&settingsStore, &SettingsStore::saved, note);
    if (changes || store.hasPendingSave() || store.recovery().file().hasPendingSave()) {
        store.saveNow();
    }
    if (changes && settingsStore.hasPendingSave()) {
        settingsStore.saveNow();
    }
    if (!written && changes) {
        report.problems.append(
            QCoreApplication::translate("CommandRun",
                                        "ephemora: the changes could not be written to %1; the "
                                        "system log says why")
                .arg(paths.dataFolder()));
    }
    report.status.running = false;
    return true;
}

CommandLineOutput::Printed run(const CommandRequest& request, bool json, const AppPaths& paths,
                               const QDBusConnection& bus, const QString& applicationId)
{
    const Timestamp now = SystemClock::instance().now();
    if (std::optional<CommandReport> report =
            throughRunningProgram(request, json, paths, bus, applicationId)) {
        return CommandLineOutput::print(request.action, *report, json, now);
    }
    CommandReport report;
    QString lockProblem;
    qint64 lockHolder = 0;
    if (runOnDataFolder(request, paths, report, &lockProblem, &lockHolder)) {
        return CommandLineOutput::print(request.action, report, json, now);
    }
    // Held: perhaps by a program that was starting a moment ago and is on the bus by now.
    if (std::optional<CommandReport> late =
            throughRunningProgram(request, json, paths, bus, applicationId)) {
        return CommandLineOutput::print(request.action, *late, json, now);
    }
    CommandLineOutput::Printed printed;
    // The holder is the program on the bus, which did not answer in time: it is busy, not
    // another Ephemora.
    printed.errors.append(
        lockHolder != 0 && lockHolder == ownerProcess(bus, applicationId)
            ? QCoreApplication::translate("CommandRun",
                                          "ephemora: the running Ephemora (process %1) is busy and "
                                          "did not answer; nothing was done, try again")
                  .arg(lockHolder)
            : lockProblem);
    printed.status = 1;
    return printed;
}

} // namespace CommandRun
