// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNotificationService.h"
#include "StoreFixture.h"
#include "core/desktop/Clock.h"
#include "core/engine/CleanupService.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The once-a-minute tick: scan, warnings, expiry.
class CleanupServiceTest : public QObject {
    Q_OBJECT

private slots:
    void startRunsATickAtOnce()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.addFiles({fixture.makeFile(u"a.txt"_s)}, 1, false);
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
        store.addFiles({fixture.makeFile(u"a.txt"_s)}, 10, false);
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

        QCOMPARE(notifications.sent.size(), expected ? 1 : 0);
        if (expected) {
            QCOMPARE(notifications.sent.first().itemId, id);
            QCOMPARE(notifications.sent.first().minutes, 5);
            QVERIFY(store.items().first().fiveMinuteWarningSent);
        }
    }

    void eachCountdownIsWarnedOnce()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        // Shorter than the lead time: warned at the next tick with the setting's number.
        store.addFiles({fixture.makeFile(u"a.txt"_s)}, 2, false);
        store.addFiles({fixture.makeFile(u"b.txt"_s)}, 3, false);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        service.tick();
        QCOMPARE(notifications.sent.size(), 2);
        QVERIFY(notifications.sent.at(0).itemId != notifications.sent.at(1).itemId);
        QCOMPARE(notifications.sent.at(0).minutes, 5);

        store.updateExpiration(store.items().first(), 4);
        service.tick();
        QCOMPARE(notifications.sent.size(), 3);
    }

    void switchedOffNotificationsStillExpire()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.enableExpiryNotifications = false; });
        store.addFiles({fixture.makeFile(u"a.txt"_s)}, 1, false);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        QVERIFY(notifications.sent.isEmpty());
        fixture.clock.advance(1min);
        service.tick();
        QVERIFY(store.items().isEmpty());
    }

    void pauseStopsTheWholeTick()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.addFiles({fixture.makeFile(u"warn.txt"_s)}, 3, false);
        store.addFiles({fixture.makeFile(u"expire.txt"_s)}, 1, false);
        store.deleteNow(store.items().last()); // one record in the Recovery folder
        const QString folder = fixture.makeFolder(u"watched"_s);
        fixture.clock.set(SystemClock::instance().now() - 1h);
        store.addAutoCleanFolder(folder);
        fixture.makeFile(u"watched/new.txt"_s);
        store.addFiles({fixture.makeFile(u"expire.txt"_s)}, 1, false);
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = true; });
        fixture.clock.advance(30h);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        QVERIFY(notifications.sent.isEmpty());
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.recoveryItems().size(), 1);

        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = false; });
        service.tick();
        // The old record is purged, the two expired files move in.
        QCOMPARE(store.recoveryItems().size(), 2);
        QCOMPARE(store.items().size(), 1); // new.txt, taken by the scan after the pause
        QCOMPARE(store.items().first().displayName, u"new.txt"_s);
    }

    void scanComesBeforeWarningsAndExpiry()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString folder = fixture.makeFolder(u"watched"_s);
        fixture.clock.set(SystemClock::instance().now() - 1h);
        store.addAutoCleanFolder(folder);
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.autoCleanFolders.first().applyFileTypeRules = false;
            settings.autoCleanFolders.first().lifespanMinutes = 3;
        });
        fixture.makeFile(u"watched/new.txt"_s);
        FakeNotificationService notifications;
        CleanupService service(&store, notifications);

        service.tick();
        // Taken and warned by the same tick.
        QCOMPARE(notifications.sent.size(), 1);
        QCOMPARE(notifications.sent.first().displayName, u"new.txt"_s);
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
        QVERIFY(notifications.sent.isEmpty());
        QVERIFY(service.isRunning());
    }
};

QTEST_GUILESS_MAIN(CleanupServiceTest)
#include "tst_cleanupservice.moc"
