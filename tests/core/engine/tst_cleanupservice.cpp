// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNotificationService.h"
#include "StoreFixture.h"
#include "core/engine/CleanupService.h"
#include "core/model/Clock.h"

#include <QTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A store with warnings off and a.txt due in a minute: the start of the tests that follow the
// aim of the service's timer rather than a warning.
struct OneMinuteLeft {
    OneMinuteLeft()
    {
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.enableExpiryNotifications = false; });
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 1, false);
    }

    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    FakeNotificationService notifications;
};

// A store with a.txt inside its warning window, and the warning shown by a running service.
struct WarningShown {
    WarningShown()
    {
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 4, false);
        service.start();
    }

    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    FakeNotificationService notifications;
    CleanupService service{&store, notifications};
};

} // namespace

// The once-a-minute tick: scan, warnings, expiry.
class CleanupServiceTest : public QObject {
    Q_OBJECT

private slots:
    void startRunsATickAtOnce()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 1, false);
        fixture.clock.advance(5min); // expired while the program was not running
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.start();
        QVERIFY(service.isRunning());
        QVERIFY(store.items().isEmpty());
        service.start();
        QVERIFY(service.isRunning());
        service.stop();
        service.stop();
        QVERIFY(!service.isRunning());
    }

    void warningWindow_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("expected");
        QTest::newRow("inside the window") << 270 << false << false << true;
        QTest::newRow("exactly at the lead time") << 300 << false << false << true;
        QTest::newRow("one second early") << 301 << false << false << false;
        QTest::newRow("locked") << 60 << true << false << false;
        QTest::newRow("already warned") << 60 << false << true << false;
        QTest::newRow("expired") << 0 << false << false << false;
    }

    void warningWindow()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, locked);
        QFETCH(bool, warned);
        QFETCH(bool, expected);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 10, false);
        const QString id = store.items().first().id;
        if (locked) {
            store.lockItem(id);
        }
        if (warned) {
            store.markWarningSent(id);
        }
        fixture.clock.advance(10min - std::chrono::seconds(secondsLeft));
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();

        QCOMPARE(notifications.shown.size(), expected ? 1 : 0);
        if (expected) {
            QCOMPARE(notifications.shown.first().key, ExpiryWarnings::keyFor(id));
            notifications.answerAll();
            QVERIFY(store.items().first().fiveMinuteWarningSent);
        }
    }

    void eachCountdownIsWarnedOnce()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        // Shorter than the lead time: warned at the next tick.
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 2, false);
        store.admission().addFiles({fixture.makeFile(u"b.txt"_s)}, 3, false);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        notifications.answerAll();
        service.tick();
        QCOMPARE(notifications.shown.size(), 2);
        QVERIFY(notifications.shown.at(0).key != notifications.shown.at(1).key);

        store.updateExpiration(store.items().first(), 4);
        service.tick();
        QCOMPARE(notifications.shown.size(), 3);
    }

    void switchedOffNotificationsStillExpire()
    {
        OneMinuteLeft f;
        CleanupService service(&f.store, f.notifications);

        service.tick();
        QVERIFY(f.notifications.shown.isEmpty());
        f.fixture.clock.advance(1min);
        service.tick();
        QVERIFY(f.store.items().isEmpty());
    }

    void pauseStopsTheWholeTick()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"warn.txt"_s)}, 3, false);
        store.admission().addFiles({fixture.makeFile(u"expire.txt"_s)}, 1, false);
        store.deleteNow(store.items().last()); // one record in the Recovery folder
        const QString folder = fixture.makeFolder(u"watched"_s);
        fixture.clock.set(SystemClock::instance().now() - 1h);
        store.admission().addAutoCleanFolder(folder);
        fixture.makeFile(u"watched/new.txt"_s);
        store.admission().addFiles({fixture.makeFile(u"expire.txt"_s)}, 1, false);
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = true; });
        fixture.clock.advance(30h);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        QVERIFY(notifications.shown.isEmpty());
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.recovery().records().size(), 1);

        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = false; });
        service.tick();
        // The old record is purged; the two files that fell due are warned before they go.
        QVERIFY(store.recovery().records().isEmpty());
        QCOMPARE(notifications.shown.size(), 2);
        QCOMPARE(store.items().size(), 3); // and new.txt, taken by the scan after the pause
        fixture.clock.advance(5min);
        service.tick();
        QCOMPARE(store.recovery().records().size(), 2);
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().displayName, u"new.txt"_s);
    }

    // What fell due during a pause gets the lead time from the resume, and its warning, before
    // it goes; what is not due yet and what is locked keep their times.
    void resumeWarnsWhatFellDueBeforeItGoes()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.notifyBeforeMinutes = 10;
            settings.pauseAllCountdowns = true;
        });
        for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s}) {
            store.admission().addFiles({fixture.makeFile(name)}, 30, false);
        }
        store.admission().addFiles({fixture.makeFile(u"later.txt"_s)}, 600, false);
        store.admission().addFiles({fixture.makeFile(u"locked.txt"_s)}, 30, false);
        store.toggleLock(store.items().last());
        const Timestamp laterAt = store.items().at(4).expiresAt;
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);
        service.start();
        fixture.clock.advance(2h);
        service.tick();
        QVERIFY(notifications.shown.isEmpty());
        QCOMPARE(store.items().size(), 6);

        const Timestamp resumedAt = fixture.clock.now();
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = false; });
        for (qsizetype row = 0; row < 4; ++row) {
            QCOMPARE(store.items().at(row).expiresAt, resumedAt + 10min);
        }
        QCOMPARE(store.items().at(4).expiresAt, laterAt);
        QCOMPARE(store.items().at(5).expiresAt, resumedAt - 90min);
        // The due timer sends the warnings at once: four entering together share one.
        QTRY_COMPARE(notifications.shown.size(), 1);
        notifications.answerAll();
        QCOMPARE(store.items().size(), 6);
        fixture.clock.advance(9min);
        service.tick();
        QCOMPARE(store.items().size(), 6);
        fixture.clock.advance(1min);
        service.tick();
        QCOMPARE(store.items().size(), 2); // later.txt and the locked one
    }

    void scanComesBeforeWarningsAndExpiry()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString folder = fixture.makeFolder(u"watched"_s);
        fixture.clock.set(SystemClock::instance().now() - 1h);
        store.admission().addAutoCleanFolder(folder);
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.autoCleanFolders.first().applyFileTypeRules = false;
            settings.autoCleanFolders.first().lifespanMinutes = 3;
        });
        fixture.makeFile(u"watched/new.txt"_s);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        // Taken and warned by the same tick.
        QCOMPARE(notifications.shown.size(), 1);
        QVERIFY(notifications.shown.first().body.startsWith(u"new.txt "_s));
    }

    void tickWithoutAStoreDoesNothing()
    {
        StoreFixture fixture;
        fixture.makeStore();
        FakeNotificationService notifications;
        CleanupService service(fixture.store.get(), notifications);
        fixture.store.reset();
        service.start();
        service.tick();
        QVERIFY(notifications.shown.isEmpty());
        QVERIFY(service.isRunning());
    }

    void aimsAtTheNextDueMoment_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("seconds"); // -1: not aimed
        QTest::newRow("an expiry") << u"expiry"_s << 60;
        QTest::newRow("a warning before its expiry") << u"warning"_s << 60;
        QTest::newRow("a Recovery purge") << u"purge"_s << 40;
        QTest::newRow("nothing before the next tick") << u"far"_s << -1;
        QTest::newRow("a locked item") << u"locked"_s << -1;
        QTest::newRow("paused") << u"paused"_s << -1;
        // Left to the tick, or the timer would fire again at once for ever.
        QTest::newRow("a disposal that failed") << u"stuck"_s << -1;
    }

    void aimsAtTheNextDueMoment()
    {
        QFETCH(QString, situation);
        QFETCH(int, seconds);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const bool warnings = situation == u"warning";
        fixture.changeSettings([&](EphemoraSettings& settings) {
            settings.enableExpiryNotifications = warnings;
            settings.recoveryRetentionHours = 1;
            settings.pauseAllCountdowns = situation == u"paused";
            if (situation == u"stuck") {
                settings.useRecoveryWindow = false;
            }
        });
        const QString file = fixture.makeFile(u"a.txt"_s);
        if (situation == u"purge") {
            store.admission().addFiles({file}, 1, false);
            store.deleteNow(store.items().first());
            fixture.clock.advance(1h - 40s);
        } else if (situation == u"far") {
            store.admission().addFiles({file}, 10, false);
        } else if (situation == u"warning") {
            store.admission().addFiles({file}, 6, false);
        } else {
            store.admission().addFiles({file}, 1, false);
        }
        if (situation == u"locked") {
            store.lockItem(store.items().first().id);
        }
        if (situation == u"stuck") {
            fixture.trash.failWith(EACCES);
            fixture.clock.advance(2min);
        }
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.start();

        if (situation == u"stuck") {
            QCOMPARE(store.items().size(), 1);
        }
        if (seconds < 0) {
            QVERIFY(!service.aimedAt().has_value());
            return;
        }
        QCOMPARE(service.aimedAt(), fixture.clock.now() + std::chrono::seconds(seconds));
        QCOMPARE(service.aimedIn(), std::chrono::seconds(seconds));
    }

    void aimedAgainAfterAChange()
    {
        OneMinuteLeft f;
        StoreFixture& fixture = f.fixture;
        EphemoraStore& store = f.store;
        FakeNotificationService& notifications = f.notifications;
        const Timestamp start = fixture.clock.now();
        const QString a = store.items().last().id;
        CleanupService service(&store, notifications);
        service.start();
        QCOMPARE(service.aimedAt(), start + 60s);

        // A later item changes nothing but the time still to wait.
        fixture.clock.advance(20s);
        store.admission().addFiles({fixture.makeFile(u"b.txt"_s)}, 1, false);
        const QString b = store.items().last().id;
        QTRY_COMPARE(service.aimedIn(), 40s);
        QCOMPARE(service.aimedAt(), start + 60s);

        store.lockItem(a);
        QTRY_COMPARE(service.aimedAt(), start + 80s);
        store.lockItem(b);
        QTRY_VERIFY(!service.aimedAt().has_value());

        // Switching warnings on aims at what they wait for.
        store.toggleLock(store.items().first());
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.enableExpiryNotifications = true;
            settings.notifyBeforeMinutes = 1;
        });
        QTRY_VERIFY(!notifications.shown.isEmpty()); // due at once, and sent by the timer
        QTRY_COMPARE(service.aimedAt(), start + 60s);
    }

    void aimedAgainWhenTheClockJumps()
    {
        OneMinuteLeft f;
        StoreFixture& fixture = f.fixture;
        EphemoraStore& store = f.store;
        CleanupService service(&store, f.notifications);
        service.start();
        const std::optional<Timestamp> due = service.aimedAt();
        QCOMPARE(service.aimedIn(), 60s);

        // The machine slept for 25 s: the timer did not count them, the wall clock did.
        fixture.clock.advance(25s);
        service.clockChanged();
        QCOMPARE(service.aimedAt(), due);
        QCOMPARE(service.aimedIn(), 35s);

        // Set back by an hour: nothing goes, nothing is aimed at before the next tick.
        fixture.clock.advance(-1h);
        service.clockChanged();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!service.aimedAt().has_value());

        // Woken up past its time: it goes at once.
        fixture.clock.advance(1h + 1min);
        service.clockChanged();
        QVERIFY(store.items().isEmpty());
    }

    void theTimerDisposesWithoutATick()
    {
        OneMinuteLeft f;
        StoreFixture& fixture = f.fixture;
        EphemoraStore& store = f.store;
        const QString a = store.items().last().id;
        CleanupService service(&store, f.notifications);
        service.start();

        // Its time has come; the change makes the service look again and find it due now.
        fixture.clock.advance(60s);
        store.admission().addFiles({fixture.makeFile(u"b.txt"_s)}, 30, false);
        QTRY_VERIFY(store.list().rowOfId(a) < 0);
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!service.aimedAt().has_value());
    }

    void aWarningNoOneTookWaitsForTheNextTick()
    {
        WarningShown f;
        QCOMPARE(f.notifications.shown.size(), 1);

        f.notifications.answerAll(false);
        QVERIFY(!f.store.items().first().fiveMinuteWarningSent);
        QVERIFY(!f.service.aimedAt().has_value());

        f.service.tick();
        QCOMPARE(f.notifications.shown.size(), 2);
        f.notifications.answerAll(true);
        QVERIFY(f.store.items().first().fiveMinuteWarningSent);
    }

    void stopTakesTheWarningsOffTheScreen()
    {
        WarningShown f;
        f.notifications.answerAll();

        f.service.stop();
        QCOMPARE(f.notifications.closedKeys, QStringList{f.notifications.shown.first().key});
        QVERIFY(!f.service.aimedAt().has_value());
    }
};

QTEST_GUILESS_MAIN(CleanupServiceTest)
#include "tst_cleanupservice.moc"
