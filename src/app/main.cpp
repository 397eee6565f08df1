// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppDelegate.h"
#include "app/ApplicationInfo.h"
#include "core/desktop/Log.h"
#include "core/storage/DataFolderLock.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/process/CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QTimer>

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

struct Request {
    QStringList paths;
    bool addSelection = false;
};

Request parse(QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Puts files and folders on a countdown. Paths given here are added to the running "
        u"Ephemora, which is started when it is not running yet."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addSelection(
        QLatin1String(SingleInstance::addSelectionAction),
        u"Adds the file manager's selection, or the files copied to the clipboard, and shows "
        u"the panel, as the hot key does. For desktops where no service can take the hot key: "
        u"bind this command to a key in the desktop's keyboard settings."_s);
    parser.addOption(addSelection);
    parser.addPositionalArgument(u"PATH"_s, u"Files or folders to put on a countdown."_s,
                                 u"[PATH...]"_s);
    parser.process(app); // prints and exits for --help, --version and unknown options
    return {parser.positionalArguments(), parser.isSet(addSelection)};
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

// A later launch: hand the paths, the action or a plain activation to the running instance.
int forward(const QString& applicationId, const QStringList& paths, bool addSelection)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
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
        if (call.isError()) {
            Log::write(u"Ephemora could not reach the running instance: "_s +
                       call.error().message());
            status = 1;
        }
    }
    return status;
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
    QGuiApplication::setDesktopFileName(ApplicationInfo::id());
    QApplication::setQuitOnLastWindowClosed(false);
    const Request request = parse(app);
    const QStringList paths = CommandLine::absolutePaths(request.paths, QDir::currentPath());

    SingleInstance instance(ApplicationInfo::id());
    if (instance.acquire() == SingleInstance::Role::Secondary) {
        return forward(ApplicationInfo::id(), paths, request.addSelection);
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

    auto delegate = std::make_unique<AppDelegate>(dataPaths);
    QObject::connect(&instance, &SingleInstance::openRequested, delegate.get(),
                     &AppDelegate::openPaths);
    QObject::connect(&instance, &SingleInstance::activateRequested, delegate.get(),
                     &AppDelegate::activate);
    AppDelegate* const launched = delegate.get();
    QObject::connect(&instance, &SingleInstance::actionActivated, delegate.get(),
                     [launched](const QString& action) {
                         if (action == QLatin1String(SingleInstance::addSelectionAction)) {
                             launched->addFinderSelectionFromShortcut();
                         }
                     });
    delegate->openPaths(paths);
    delegate->applicationDidFinishLaunching();
    if (request.addSelection) {
        // Once the event loop runs, as a later launch's request would be.
        QTimer::singleShot(0, launched, &AppDelegate::addFinderSelectionFromShortcut);
    }
    const int status = app.exec();
    delegate.reset();
    return status;
}
