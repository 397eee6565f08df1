// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNotificationService.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "core/engine/ExpiryWarnings.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString defaultKey = QString::fromLatin1(NotificationService::defaultAction);
const QString keepKey = QString::fromLatin1(ExpiryWarnings::keepAction);
const QString snoozeKey = QString::fromLatin1(ExpiryWarnings::snoozeAction);
const QString keepAllKey = QString::fromLatin1(ExpiryWarnings::keepAllAction);

QStringList actionKeys(const Notification& notification)
{
    QStringList keys;
    for (const NotificationAction& action : notification.actions) {
        keys << action.key;
    }
    return keys;
}

} // namespace

// A store with files on countdowns, the warnings on it, and a desktop the test answers for.
struct WarningFixture {
    StoreFixture files;
    EphemoraStore& store;
    FakeNotificationService desktop;
    ExpiryWarnings warnings;

    WarningFixture()
        : store(files.makeStore())
        , warnings(&store, desktop)
    {
    }

    // A file on a countdown of the given minutes; its id.
    QString add(const QString& name, qint64 minutes)
    {
        store.admission().addFiles({files.makeFile(name)}, minutes, false);
        return store.items().last().id;
    }
    const EphemoraItem& item(const QString& id) const
    {
        return store.items().at(store.list().rowOfId(id));
    }
    bool has(const QString& id) const { return store.list().rowOfId(id) >= 0; }
};

class ExpiryWarningsTest : public QObject {
    Q_OBJECT

private slots:
    void bodySaysTheTimeLeft_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");

        // The row shows "4min left" for 3 min 20 s: the warning rounds up the same way.
        QTest::newRow("3 min 20 s") << false << 200 << u"Ephemora alert"_s
                                    << u"report.pdf will self-destruct in 4 minutes. "
                                       "Click to keep it."_s;
        QTest::newRow("the whole lead time")
            << false << 300 << u"Ephemora alert"_s
            << u"report.pdf will self-destruct in 5 minutes. Click to keep it."_s;
        QTest::newRow("just over a minute")
            << false << 61 << u"Ephemora alert"_s
            << u"report.pdf will self-destruct in 2 minutes. Click to keep it."_s;
        QTest::newRow("one minute") << false << 60 << u"Ephemora alert"_s
                                    << u"report.pdf will self-destruct in 1 minute. "
                                       "Click to keep it."_s;
        QTest::newRow("a second") << false << 1 << u"Ephemora alert"_s
                                  << u"report.pdf will self-destruct in 1 minute. "
                                     "Click to keep it."_s;
        QTest::newRow("it 3 min 20 s") << true << 200 << u"Avviso Ephemora"_s
                                       << u"report.pdf verrà eliminato tra 4 minuti. "
                                          "Fai clic per conservarlo."_s;
        QTest::newRow("it one minute") << true << 45 << u"Avviso Ephemora"_s
                                       << u"report.pdf verrà eliminato tra 1 minuto. "
                                          "Fai clic per conservarlo."_s;
    }

    void bodySaysTheTimeLeft()
    {
        QFETCH(bool, italian);
        QFETCH(int, secondsLeft);
        const LanguageScope language(italian);
        WarningFixture fixture;
        const QString id = fixture.add(u"report.pdf"_s, 10);
        fixture.files.clock.advance(10min - std::chrono::seconds(secondsLeft));

        fixture.warnings.sendDue(true);

        QCOMPARE(fixture.desktop.shown.size(), 1);
        QCOMPARE(fixture.desktop.last().key, ExpiryWarnings::keyFor(id));
        QTEST(fixture.desktop.last().title, "title");
        QTEST(fixture.desktop.last().body, "body");
    }

    void actionsFollowTheDesktop_data()
    {
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("defaultAsButton");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("hint");

        QTest::newRow("buttons, a click on the body")
            << true << false << QStringList{defaultKey, keepKey, snoozeKey}
            << QStringList{u"Keep and open Ephemora"_s, u"Keep"_s, u"Snooze 1 hour"_s}
            << u" Click to keep it."_s;
        // There the body only dismisses, and the default is a button of its own.
        QTest::newRow("the default as a button")
            << true << true << QStringList{defaultKey, snoozeKey}
            << QStringList{u"Keep"_s, u"Snooze 1 hour"_s} << QString();
        QTest::newRow("no actions at all") << false << false << QStringList{defaultKey}
                                           << QStringList{u"Keep and open Ephemora"_s} << QString();
    }

    void actionsFollowTheDesktop()
    {
        QFETCH(bool, actions);
        QFETCH(bool, defaultAsButton);
        QFETCH(QStringList, labels);
        QFETCH(QString, hint);
        const LanguageScope language(false);
        WarningFixture fixture;
        fixture.desktop.actions = actions;
        fixture.desktop.defaultAsButton = defaultAsButton;
        fixture.add(u"a.txt"_s, 4);

        fixture.warnings.sendDue(true);

        const Notification& shown = fixture.desktop.last();
        QTEST(actionKeys(shown), "keys");
        QStringList shownLabels;
        for (const NotificationAction& action : shown.actions) {
            shownLabels << action.label;
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shown.body, u"a.txt will self-destruct in 4 minutes."_s + hint);
    }

    void manyItemsShareOneWarning_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("body");

        QTest::newRow("three stay one each") << false << 3 << QString();
        QTest::newRow("four") << false << 4
                              << u"4 items will self-destruct, the first in 2 minutes: "
                                 "a1.txt, a2.txt, a3.txt and 1 more. Click to open Ephemora."_s;
        QTest::newRow("125") << false << 125
                             << u"125 items will self-destruct, the first in 2 minutes: "
                                "a1.txt, a2.txt, a3.txt and 122 more. Click to open Ephemora."_s;
        QTest::newRow("it four") << true << 4
                                 << u"4 elementi verranno eliminati, il primo tra 2 minuti: "
                                    "a1.txt, a2.txt, a3.txt e un altro. "
                                    "Fai clic per aprire Ephemora."_s;
        QTest::newRow("it 125") << true << 125
                                << u"125 elementi verranno eliminati, il primo tra 2 minuti: "
                                   "a1.txt, a2.txt, a3.txt e altri 122. "
                                   "Fai clic per aprire Ephemora."_s;
    }

    void manyItemsShareOneWarning()
    {
        QFETCH(bool, italian);
        QFETCH(int, count);
        QFETCH(QString, body);
        const LanguageScope language(italian);
        WarningFixture fixture;
        // Listed first but going last: the names are those of the items that go soonest.
        for (int i = 3; i < count; ++i) {
            fixture.add(u"later%1.txt"_s.arg(i), 5);
        }
        for (int i = 1; i <= std::min(count, 3); ++i) {
            fixture.add(u"a%1.txt"_s.arg(i), 2);
        }

        fixture.warnings.sendDue(true);

        if (body.isEmpty()) {
            QCOMPARE(fixture.desktop.shown.size(), count);
            for (const EphemoraItem& item : fixture.store.items()) {
                QVERIFY(fixture.warnings.isOut(item.id));
            }
            return;
        }
        QCOMPARE(fixture.desktop.shown.size(), 1);
        const Notification& group = fixture.desktop.last();
        QCOMPARE(group.body, body);
        QCOMPARE(actionKeys(group), (QStringList{defaultKey, keepAllKey}));

        // Every item it names is warned once the desktop has it.
        fixture.desktop.answerAll();
        for (const EphemoraItem& item : fixture.store.items()) {
            QVERIFY(item.fiveMinuteWarningSent);
        }
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 1);
    }

    void groupActions()
    {
        WarningFixture fixture;
        for (int i = 0; i < 5; ++i) {
            fixture.add(u"f%1.txt"_s.arg(i), 3);
        }
        fixture.add(u"later.txt"_s, 60);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        const QString key = fixture.desktop.last().key;
        QSignalSpy panel(&fixture.warnings, &ExpiryWarnings::panelRequested);

        // A click on the body shows the list, at the item that goes first, and keeps nothing.
        fixture.desktop.invoke(key, defaultKey);
        QCOMPARE(panel.size(), 1);
        QCOMPARE(panel.first().first().toString(), fixture.store.items().first().id);
        for (const EphemoraItem& item : fixture.store.items()) {
            QVERIFY(!item.locked);
        }

        // Keeping one leaves the warning for the others.
        fixture.store.lockItem(fixture.store.items().first().id);
        QVERIFY(fixture.desktop.closedKeys.isEmpty());

        fixture.desktop.invoke(key, keepAllKey);
        QCOMPARE(panel.size(), 1);
        for (qsizetype row = 0; row < 5; ++row) {
            QVERIFY(fixture.store.items().at(row).locked);
        }
        QVERIFY(!fixture.store.items().last().locked); // not named by the warning
        QCOMPARE(fixture.desktop.closedKeys, QStringList{key});
    }

    void singleActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("snoozed");

        QTest::newRow("click on the body") << defaultKey << true << true << false;
        QTest::newRow("keep") << keepKey << true << false << false;
        QTest::newRow("snooze") << snoozeKey << false << false << true;
        QTest::newRow("an action we never offered") << u"other"_s << false << false << false;
    }

    void singleActions()
    {
        QFETCH(QString, action);
        QFETCH(bool, locked);
        QFETCH(bool, panel);
        QFETCH(bool, snoozed);
        WarningFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 4);
        const Timestamp expiresAt = fixture.item(id).expiresAt;
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        fixture.files.clock.advance(2min);
        QSignalSpy panelRequests(&fixture.warnings, &ExpiryWarnings::panelRequested);

        fixture.desktop.invoke(ExpiryWarnings::keyFor(id), action);

        QCOMPARE(fixture.item(id).locked, locked);
        QCOMPARE(panelRequests.size(), panel ? 1 : 0);
        if (panel) {
            QCOMPARE(panelRequests.first().first().toString(), id);
        }
        // Whatever settles the item takes its warning off the screen.
        QCOMPARE(fixture.desktop.closedKeys.size(), locked || snoozed ? 1 : 0);
        if (!snoozed) {
            QCOMPARE(fixture.item(id).expiresAt, expiresAt);
            return;
        }
        // An hour from now, and warned again when that comes near.
        QCOMPARE(fixture.item(id).expiresAt, fixture.files.clock.now() + 1h);
        QVERIFY(!fixture.item(id).fiveMinuteWarningSent);
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 1);
        fixture.files.clock.advance(56min);
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 2);
    }

    void warnedOnlyOnceTheDesktopHasIt()
    {
        WarningFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 4);

        fixture.warnings.sendDue(true);
        QVERIFY(!fixture.item(id).fiveMinuteWarningSent);
        // On its way: not sent twice.
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 1);

        // No one took it: still not warned, and not tried again before the next tick.
        fixture.desktop.answerAll(false);
        QVERIFY(!fixture.item(id).fiveMinuteWarningSent);
        QVERIFY(!fixture.warnings.isOut(id));
        fixture.warnings.sendDue(false);
        QCOMPARE(fixture.desktop.shown.size(), 1);
        QVERIFY(!fixture.warnings.nextDue(fixture.store.now()).has_value());

        // The next tick tries again; this time the desktop takes it.
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 2);
        fixture.desktop.answerAll(true);
        QVERIFY(fixture.item(id).fiveMinuteWarningSent);
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 2);
    }

    void anItemOutOfTheWindowIsNotTriedAgain()
    {
        WarningFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 4);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll(false);
        fixture.store.lockItem(id);
        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 1);
    }

    void closedWhenTheItemNoLongerNeedsIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("locked") << u"lock"_s << true;
        QTest::newRow("locked by its row") << u"toggle"_s << true;
        QTest::newRow("given a new time") << u"retime"_s << true;
        QTest::newRow("taken off the list") << u"remove"_s << true;
        QTest::newRow("deleted at once") << u"delete"_s << true;
        QTest::newRow("expired") << u"expire"_s << true;
        QTest::newRow("locked while on its way") << u"lock"_s << false;
    }

    void closedWhenTheItemNoLongerNeedsIt()
    {
        QFETCH(QString, change);
        QFETCH(bool, delivered);
        WarningFixture fixture;
        const QString other = fixture.add(u"other.txt"_s, 3);
        const QString id = fixture.add(u"a.txt"_s, 4);
        fixture.warnings.sendDue(true);
        if (delivered) {
            fixture.desktop.answerAll();
        }
        const EphemoraItem item = fixture.item(id);

        if (change == u"lock") {
            fixture.store.lockItem(id);
        } else if (change == u"toggle") {
            fixture.store.toggleLock(item);
        } else if (change == u"retime") {
            fixture.store.updateExpiration(item, 4);
        } else if (change == u"remove") {
            fixture.store.removeFromList(item);
        } else if (change == u"delete") {
            fixture.store.deleteNow(item);
        } else if (change == u"expire") {
            fixture.files.clock.advance(4min);
            fixture.store.deleteExpiredItems();
        }

        QVERIFY(fixture.desktop.closedKeys.contains(ExpiryWarnings::keyFor(id)));
        QVERIFY(!fixture.warnings.isOut(id));
        if (change != u"expire") {
            // The other item's warning stays.
            QVERIFY(!fixture.desktop.closedKeys.contains(ExpiryWarnings::keyFor(other)));
            QVERIFY(fixture.warnings.isOut(other));
        }
        // An answer that comes after the close marks nothing.
        fixture.desktop.answerAll();
        if (fixture.has(id) && change != u"retime") {
            QCOMPARE(fixture.item(id).fiveMinuteWarningSent, delivered);
        }
    }

    void manyLeavingTogetherCloseTheirWarnings()
    {
        WarningFixture fixture;
        for (int i = 0; i < 10; ++i) {
            fixture.add(u"soon%1.txt"_s.arg(i), 2);
        }
        fixture.warnings.sendDue(true);
        const QString group = fixture.desktop.last().key;
        for (int i = 0; i < 2; ++i) {
            fixture.add(u"late%1.txt"_s.arg(i), 30);
        }
        fixture.files.clock.advance(26min);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        QCOMPARE(fixture.desktop.shown.size(), 3);
        // More rows go than warnings are out.
        for (int i = 0; i < 5; ++i) {
            fixture.add(u"unwarned%1.txt"_s.arg(i), 4);
        }

        fixture.files.clock.advance(4min);
        fixture.store.deleteExpiredItems();
        QVERIFY(fixture.store.items().isEmpty());
        QCOMPARE(fixture.desktop.closedKeys.size(), 3);
        QVERIFY(fixture.desktop.closedKeys.contains(group));
    }

    void aListRebuiltAfterAPassClosesWhatLeft()
    {
        // So many separate rows go that the list is rebuilt rather than cut row by row.
        WarningFixture fixture;
        QStringList kept;
        for (int i = 0; i < 40; ++i) {
            fixture.add(u"going%1.txt"_s.arg(i), 2);
            kept << fixture.add(u"kept%1.txt"_s.arg(i), 2);
            fixture.store.lockItem(kept.last());
        }
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        QSignalSpy reset(&fixture.files.store->list(), &ItemList::modelReset);

        fixture.files.clock.advance(2min);
        fixture.store.deleteExpiredItems();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(fixture.store.items().size(), 40);
        QCOMPARE(fixture.desktop.closedKeys, QStringList{fixture.desktop.last().key});
    }

    void dismissedStaysWarned()
    {
        WarningFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 4);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        fixture.desktop.dismiss(ExpiryWarnings::keyFor(id));
        QVERIFY(!fixture.warnings.isOut(id));

        fixture.warnings.sendDue(true);
        QCOMPARE(fixture.desktop.shown.size(), 1);
        // Nothing is left to close, or to act on.
        fixture.store.lockItem(id);
        fixture.store.updateExpiration(fixture.item(id), 3);
        QVERIFY(fixture.desktop.closedKeys.isEmpty());
    }

    void closeAllTakesBackWhatIsOut()
    {
        WarningFixture fixture;
        const QString a = fixture.add(u"a.txt"_s, 4);
        const QString b = fixture.add(u"b.txt"_s, 4);
        const QString kept = fixture.add(u"kept.txt"_s, 4);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        QVERIFY(fixture.item(a).fiveMinuteWarningSent);
        fixture.store.lockItem(kept);

        // At quit: what is withdrawn unseen is owed again, so the next start warns it.
        fixture.warnings.closeAll();
        QCOMPARE(fixture.desktop.closedKeys.size(), 3);
        QVERIFY(!fixture.warnings.isOut(a) && !fixture.warnings.isOut(b));
        QVERIFY(!fixture.item(a).fiveMinuteWarningSent);
        QVERIFY(!fixture.item(b).fiveMinuteWarningSent);
        fixture.store.saveNow();

        StoreFixture& files = fixture.files;
        EphemoraStore restarted(
            *files.settingsStore,
            EphemoraStore::Services{files.clock, files.trash, files.desktop, files.theme});
        FakeNotificationService desktop;
        ExpiryWarnings warnings(&restarted, desktop);
        warnings.sendDue(true);
        QCOMPARE(desktop.shown.size(), 2);
        QVERIFY(warnings.isOut(a) && warnings.isOut(b) && !warnings.isOut(kept));
    }

    void nextDueIsTheNextItemToEnterTheWindow()
    {
        WarningFixture fixture;
        const Timestamp start = fixture.files.clock.now();
        fixture.add(u"far.txt"_s, 30);
        fixture.add(u"near.txt"_s, 8);
        const QString inside = fixture.add(u"inside.txt"_s, 4);
        const QString locked = fixture.add(u"locked.txt"_s, 6);
        fixture.store.lockItem(locked);

        // One already inside and not yet sent is due at once.
        QCOMPARE(fixture.warnings.nextDue(start), start - 1min);
        fixture.warnings.sendDue(true);
        QVERIFY(fixture.warnings.isOut(inside));
        QCOMPARE(fixture.warnings.nextDue(start), start + 3min);

        // Switched off, nothing is due.
        fixture.files.changeSettings(
            [](EphemoraSettings& settings) { settings.enableExpiryNotifications = false; });
        QVERIFY(!fixture.warnings.nextDue(start).has_value());
    }
};

QTEST_GUILESS_MAIN(ExpiryWarningsTest)
#include "tst_expirywarnings.moc"
