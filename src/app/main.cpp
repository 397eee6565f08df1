// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppDelegate.h"
#include "app/ApplicationInfo.h"
#include "core/desktop/Log.h"
#include "core/storage/DataFolderLock.h"
#include "core/text/Localized.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/process/CommandLine.h"
#include "platform/xdg/AutostartEntry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>

#include <cstdio>
#include <memory>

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

// A later launch: hand the paths (or an activation) to the running instance.
int forward(const QString& applicationId, const QStringList& paths)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusPendingCall call = paths.isEmpty() ? SingleInstance::callActivate(bus, applicationId)
                                            : SingleInstance::callOpen(bus, applicationId, paths);
    call.waitForFinished();
    if (call.isError()) {
        Log::write(u"Ephemora could not reach the running instance: "_s + call.error().message());
        return 1;
    }
    return 0;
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

    QApplication app(argc, argv);
    describe(app);
    Localized::installTranslations();
    QGuiApplication::setDesktopFileName(ApplicationInfo::id());
    QApplication::setQuitOnLastWindowClosed(false);
    const Arguments arguments = parse(app);
    const QStringList paths = CommandLine::absolutePaths(arguments.paths, QDir::currentPath());

    SingleInstance instance(ApplicationInfo::id());
    if (instance.acquire() == SingleInstance::Role::Secondary) {
        return forward(ApplicationInfo::id(), paths);
    }

    // One owner per data folder: another Ephemora on another session bus, or the engine tool,
    // may hold it.
    const AppPaths dataPaths = AppPaths::fromEnvironment();
    DataFolderLock lock(dataPaths);
    if (lock.acquire() != DataFolderLock::Outcome::Acquired) {
        std::fprintf(stderr, "%s\n", qPrintable(lock.problem()));
        return 1;
    }
    lock.removeLeftovers();

    auto delegate = std::make_unique<AppDelegate>(dataPaths, arguments.atLogin);
    QObject::connect(&instance, &SingleInstance::openRequested, delegate.get(),
                     &AppDelegate::openPaths);
    QObject::connect(&instance, &SingleInstance::activateRequested, delegate.get(),
                     &AppDelegate::activate);
    delegate->openPaths(paths);
    delegate->applicationDidFinishLaunching();
    const int status = app.exec();
    delegate.reset();
    return status;
}
