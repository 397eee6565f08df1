// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/desktop/NotificationService.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/engine/CleanupService.h"
#include "core/engine/EphemoraStore.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/DataFolderLock.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "platform/xdg/FreedesktopTrash.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Warnings are printed instead of shown, and count as seen.
class PrintedNotifications final : public NotificationService {
public:
    void requestAuthorization() override {}
    void show(const Notification& notification) override
    {
        out() << notification.title << u": "_s << notification.body << Qt::endl;
        QMetaObject::invokeMethod(
            this, [this, key = notification.key] { emit delivered(key, true); },
            Qt::QueuedConnection);
    }
    void close(const QString&) override {}
    bool offersActions() const override { return false; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"ephemora-engine"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Runs the countdown engine on the data folder until interrupted."_s);
    parser.addHelpOption();
    const QCommandLineOption onceOption(u"once"_s, u"Run one tick, save and exit."_s);
    parser.addOption(onceOption);
    parser.process(app);

    const SystemClock& clock = SystemClock::instance();
    const AppPaths paths = AppPaths::fromEnvironment();
    // The program and this tool must never both own the lists.
    DataFolderLock lock(paths);
    if (lock.acquire() != DataFolderLock::Outcome::Acquired) {
        QTextStream(stderr) << lock.problem() << Qt::endl;
        return 1;
    }
    lock.removeLeftovers();
    FreedesktopTrash trash(paths.dataHome(), clock);
    NullDesktopServices desktop;
    NullThemeApplier theme;
    PrintedNotifications notifications;

    SettingsStore settingsStore(paths, clock);
    EphemoraStore store(settingsStore, {clock, trash, desktop, theme});
    CleanupService cleanup(&store, notifications);

    auto report = [&] {
        out() << Timestamps::toIso(clock.now()) << u" items "_s << store.items().size()
              << u", in recovery "_s << store.recovery().records().size() << Qt::endl;
    };
    auto finish = [&] {
        cleanup.stop();
        store.saveNow();
        if (settingsStore.hasPendingSave()) {
            settingsStore.saveNow();
        }
    };

    if (parser.isSet(onceOption)) {
        cleanup.tick();
        // The printed warnings' answers, so that their items count as warned.
        QCoreApplication::processEvents();
        finish();
        report();
        return 0;
    }
    QObject::connect(&store, &EphemoraStore::stateSaved, &app, report);

    // SIGINT, SIGTERM and SIGHUP (the terminal went away) end the run through the event loop,
    // so the lists are saved.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &endSignals, nullptr);
    const int signalFd = signalfd(-1, &endSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    QSocketNotifier notifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        finish();
        QCoreApplication::quit();
    });

    out() << u"Watching "_s << paths.dataFolder() << Qt::endl;
    cleanup.start();
    report();
    const int status = QCoreApplication::exec();
    ::close(signalFd);
    return status;
}
