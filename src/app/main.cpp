// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppDelegate.h"
#include "app/ApplicationInfo.h"
#include "app/DesktopNotice.h"
#include "app/DisplayCheck.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineOutput.h"
#include "app/cli/CommandRun.h"
#include "core/base/Log.h"
#include "core/storage/DataFolderLock.h"
#include "core/text/Localized.h"
#include "core/text/Utf8.h"
#include "platform/dbus/CommandInterface.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/process/CommandLine.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

void describe(QCoreApplication& app)
{
    app.setApplicationName(u"Ephemora"_s);
    app.setApplicationVersion(ApplicationInfo::version());
    app.setOrganizationDomain(u"ephemora.github.io"_s);
}

// The arguments whose bytes are not UTF-8, as Qt reads them (with replacement characters): as
// paths they would name something else.
QStringList notUtf8(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        if (!Utf8::isValid(argv[i])) {
            arguments.append(QString::fromLocal8Bit(argv[i]));
        }
    }
    return arguments;
}

// A connection of its own for the handover, closed with the application object that serves it:
// the default session connection, once made, would not serve the next one.
class HandoverBus {
public:
    HandoverBus()
        : m_connection(
              QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(name)))
    {
    }
    ~HandoverBus() { QDBusConnection::disconnectFromBus(QLatin1String(name)); }
    HandoverBus(const HandoverBus&) = delete;
    HandoverBus& operator=(const HandoverBus&) = delete;
    const QDBusConnection& connection() const { return m_connection; }

private:
    static constexpr auto name = "ephemora-handover";
    QDBusConnection m_connection;
};

void printLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

void printOut(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fflush(stdout);
}

// An option for scripts: through the running instance when it owns our data folder, else on
// the data folder itself.
int runCommand(const CommandLineOptions::Parsed& parsed)
{
    for (const CommandLine::Refused& refused : parsed.refused) {
        printLine(CommandLine::unusableLine(refused));
    }
    if (!parsed.refused.isEmpty() && parsed.request.paths.isEmpty()) {
        return 1;
    }
    const HandoverBus bus;
    const CommandLineOutput::Printed printed =
        CommandRun::run(parsed.request, parsed.json, AppPaths::fromEnvironment(), bus.connection(),
                        ApplicationInfo::id());
    printOut(printed.out);
    for (const QString& line : printed.errors) {
        printLine(line);
    }
    return parsed.refused.isEmpty() ? printed.status : 1;
}

// A later launch: hand the paths, the action or a plain activation to the running instance.
int forward(const QDBusConnection& bus, const QString& applicationId, const QStringList& paths,
            bool addSelection)
{
    // The launcher's leave to take the focus goes with the call that shows a window.
    const QVariantMap platformData = SingleInstance::platformDataFromEnvironment();
    QList<QDBusPendingCall> calls;
    if (!paths.isEmpty()) {
        calls.append(SingleInstance::callOpen(bus, applicationId, paths));
    }
    if (addSelection) {
        calls.append(SingleInstance::callActivateAction(
            bus, applicationId, QLatin1String(SingleInstance::addSelectionAction), platformData));
    } else if (paths.isEmpty()) {
        calls.append(SingleInstance::callActivate(bus, applicationId, platformData));
    }
    int status = 0;
    for (QDBusPendingCall& call : calls) {
        call.waitForFinished();
        if (const QStringList refused = SingleInstance::refusedAsOwnData(call.error());
            !refused.isEmpty()) {
            for (const QString& path : refused) {
                printLine(CommandLine::ownDataLine(path));
            }
            // As for the paths refused here: a failure when none of them could be added.
            if (refused.size() >= paths.size()) {
                status = 1;
            }
        } else if (call.isError()) {
            Log::write(u"Ephemora could not reach the running instance: "_s +
                       call.error().message());
            status = 1;
        }
    }
    return status;
}

bool instanceIsRunning(const QDBusConnection& bus, const QString& applicationId)
{
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(applicationId).value();
}

// How long a start waits for a data folder a command line holds.
constexpr std::chrono::minutes dataFolderPatience{2};

// Where the user sees it: a notification, or a dialog where no notification server answers.
void tellCannotStart(const QString& problem)
{
    const QString summary = QCoreApplication::translate("main", "Ephemora could not start");
    if (!DesktopNotice::sendAndWait(summary, problem)) {
        QMessageBox::warning(nullptr, summary, problem);
    }
}

struct Launch {
    QStringList paths;
    bool atLogin = false;
    bool addSelection = false;
};

// Everything that needs no display: the command line, its refusals, and handing the paths to a
// running instance. Returns the exit status when the process is done here.
std::optional<int> prepare(int argc, char* argv[], Launch& launch)
{
    QCoreApplication app(argc, argv);
    describe(app);
    Localized::installTranslations();
    const CommandLineOptions::Parsed arguments = CommandLineOptions::parse(
        QCoreApplication::arguments(), QDir::currentPath(), notUtf8(argc, argv));
    switch (arguments.outcome) {
    case CommandLineOptions::Parsed::Outcome::Help:
    case CommandLineOptions::Parsed::Outcome::Version:
        printOut(arguments.text.toUtf8() + '\n');
        return 0;
    case CommandLineOptions::Parsed::Outcome::Usage:
        printLine(arguments.text);
        return 2;
    case CommandLineOptions::Parsed::Outcome::Command:
        return runCommand(arguments);
    case CommandLineOptions::Parsed::Outcome::Launch:
        break;
    }
    const CommandLine::Request request = CommandLine::read(arguments.paths, QDir::currentPath());
    for (const CommandLine::Refused& refused : request.refused) {
        printLine(CommandLine::refusalLine(refused));
    }
    // Asked to add something and nothing of it can be: that is a failure, not a start.
    if (!request.refused.isEmpty() && request.paths.isEmpty()) {
        return 1;
    }
    {
        const HandoverBus bus;
        if (instanceIsRunning(bus.connection(), ApplicationInfo::id())) {
            return forward(bus.connection(), ApplicationInfo::id(), request.paths,
                           arguments.addSelection);
        }
    }
    const DisplayCheck::Answer display =
        DisplayCheck::check(QProcessEnvironment::systemEnvironment());
    if (!display.reachable) {
        printLine(QCoreApplication::translate(
                      "main", "ephemora: Ephemora is not running and cannot start here: %1.")
                      .arg(display.problem));
        return 1;
    }
    launch = {request.paths, arguments.atLogin, arguments.addSelection};
    return std::nullopt;
}

// One owner per data folder. A command line working on it (a long --delete-now, a status bar's
// --status) lets go in a while: wait for it, keeping what later launches ask for meanwhile.
// Another Ephemora on another session bus, or the engine tool, may hold it for good: then say so
// where the user sees it, for a program started at login has no terminal.
bool waitForDataFolder(DataFolderLock& lock, SingleInstance& instance, Launch& launch,
                       bool& activated)
{
    const QList<QMetaObject::Connection> waiting{
        QObject::connect(&instance, &SingleInstance::openRequested,
                         [&launch](const QStringList& paths) { launch.paths += paths; }),
        QObject::connect(&instance, &SingleInstance::activateRequested,
                         [&activated] { activated = true; }),
        QObject::connect(&instance, &SingleInstance::actionActivated,
                         [&launch](const QString& action) {
                             if (action == QLatin1String(SingleInstance::addSelectionAction)) {
                                 launch.addSelection = true;
                             }
                         }),
    };
    const DataFolderLock::Outcome locked =
        lock.acquireWithin(dataFolderPatience, [] { QCoreApplication::processEvents(); });
    for (const QMetaObject::Connection& connection : waiting) {
        QObject::disconnect(connection);
    }
    if (locked != DataFolderLock::Outcome::Acquired) {
        printLine(lock.problem());
        tellCannotStart(lock.problem());
        return false;
    }
    return true;
}

// What later launches ask for, once the program runs.
void followLaterLaunches(SingleInstance& instance, AppDelegate& delegate)
{
    AppDelegate* const running = &delegate;
    QObject::connect(&instance, &SingleInstance::openRequested, running,
                     [&instance, running](const QStringList& paths) {
                         instance.refuseAsOwnData(running->openPaths(paths));
                     });
    QObject::connect(&instance, &SingleInstance::activateRequested, running,
                     &AppDelegate::activate);
    QObject::connect(&instance, &SingleInstance::actionActivated, running,
                     [running](const QString& action) {
                         if (action == QLatin1String(SingleInstance::addSelectionAction)) {
                             running->addFileManagerSelection();
                         }
                     });
}

} // namespace

int main(int argc, char* argv[])
{
    // The paths go to a running instance before any GUI object exists: handing them over needs
    // the session bus only, and Qt aborts without a display.
    Launch launch;
    if (const std::optional<int> status = prepare(argc, argv, launch)) {
        return *status;
    }

    QApplication app(argc, argv);
    describe(app);
    Localized::installTranslations();
    QGuiApplication::setDesktopFileName(ApplicationInfo::id());
    QApplication::setQuitOnLastWindowClosed(false);

    // The interface for scripts is on the bus before the name, so that whoever sees the name
    // finds it; its calls wait until the store exists.
    const AppPaths dataPaths = AppPaths::fromEnvironment();
    auto scripts = std::make_unique<CommandInterface>(dataPaths.dataFolder());
    scripts->exportOn(QDBusConnection::sessionBus());
    SingleInstance instance(ApplicationInfo::id());
    if (instance.acquire() == SingleInstance::Role::Secondary) {
        // Another launch won the race since the look above.
        return forward(QDBusConnection::sessionBus(), ApplicationInfo::id(), launch.paths,
                       launch.addSelection);
    }

    DataFolderLock lock(dataPaths);
    bool activated = false;
    if (!waitForDataFolder(lock, instance, launch, activated)) {
        return 1;
    }
    lock.removeLeftovers();

    auto delegate = std::make_unique<AppDelegate>(dataPaths, lock.journal(), launch.atLogin);
    followLaterLaunches(instance, *delegate);
    delegate->openPaths(launch.paths);
    delegate->launch();
    if (activated) {
        delegate->activate();
    }
    scripts->attach(*delegate->store());
    if (launch.addSelection) {
        // Once the event loop runs, as a later launch's request would be.
        QTimer::singleShot(0, delegate.get(), &AppDelegate::addFileManagerSelection);
    }
    const int status = app.exec();
    scripts.reset();
    delegate.reset();
    return status;
}
