// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppDelegate.h"
#include "app/ApplicationInfo.h"
#include "app/DisplayCheck.h"
#include "core/desktop/Log.h"
#include "core/storage/DataFolderLock.h"
#include "core/text/Localized.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/process/CommandLine.h"
#include "platform/xdg/AutostartEntry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>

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

struct Arguments {
    QStringList paths;
    bool atLogin = false;
};

Arguments parse(QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Puts files and folders on a countdown. Paths given here are added to the running "
        u"Ephemora, which is started when it is not running yet."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    // What the autostart entry runs: a tray that comes up slowly at login gets more time.
    QCommandLineOption atLogin(QString::fromLatin1(AutostartEntry::loginOption).mid(2));
    atLogin.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(atLogin);
    parser.addPositionalArgument(u"PATH"_s, u"Files or folders to put on a countdown."_s,
                                 u"[PATH...]"_s);
    parser.process(app); // prints and exits for --help, --version and unknown options
    return {parser.positionalArguments(), parser.isSet(atLogin)};
}

bool asksForTextOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") {
            return false;
        }
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-v" || argument == "--version") {
            return true;
        }
    }
    return false;
}

void printLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// A later launch: hand the paths (or an activation) to the running instance.
int forward(const QDBusConnection& bus, const QString& applicationId, const QStringList& paths)
{
    QDBusPendingCall call = paths.isEmpty() ? SingleInstance::callActivate(bus, applicationId)
                                            : SingleInstance::callOpen(bus, applicationId, paths);
    call.waitForFinished();
    if (call.isError()) {
        Log::write(u"Ephemora could not reach the running instance: "_s + call.error().message());
        return 1;
    }
    return 0;
}

bool instanceIsRunning(const QDBusConnection& bus, const QString& applicationId)
{
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(applicationId).value();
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

struct Launch {
    QStringList paths;
    bool atLogin = false;
};

// Everything that needs no display: the command line, its refusals, and handing the paths to a
// running instance. Returns the exit status when the process is done here.
std::optional<int> prepare(int argc, char* argv[], Launch& launch)
{
    QCoreApplication app(argc, argv);
    describe(app);
    Localized::installTranslations();
    const Arguments arguments = parse(app);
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
            return forward(bus.connection(), ApplicationInfo::id(), request.paths);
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
    launch = {request.paths, arguments.atLogin};
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // Options only print text; they need no display.
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        describe(app);
        parse(app);
        return 0;
    }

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

    SingleInstance instance(ApplicationInfo::id());
    if (instance.acquire() == SingleInstance::Role::Secondary) {
        // Another launch won the race since the look above.
        return forward(QDBusConnection::sessionBus(), ApplicationInfo::id(), launch.paths);
    }

    // One owner per data folder: another Ephemora on another session bus, or the engine tool,
    // may hold it.
    const AppPaths dataPaths = AppPaths::fromEnvironment();
    DataFolderLock lock(dataPaths);
    if (lock.acquire() != DataFolderLock::Outcome::Acquired) {
        printLine(lock.problem());
        return 1;
    }
    lock.removeLeftovers();

    auto delegate = std::make_unique<AppDelegate>(dataPaths, launch.atLogin);
    QObject::connect(&instance, &SingleInstance::openRequested, delegate.get(),
                     &AppDelegate::openPaths);
    QObject::connect(&instance, &SingleInstance::activateRequested, delegate.get(),
                     &AppDelegate::activate);
    delegate->openPaths(launch.paths);
    delegate->applicationDidFinishLaunching();
    const int status = app.exec();
    delegate.reset();
    return status;
}
