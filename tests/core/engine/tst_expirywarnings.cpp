// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNotificationService.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "core/engine/ExpiryWarnings.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>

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
    void initTestCase()
    {
        // Clock times in a zone away from UTC, as a region that writes 24-hour times.
        qputenv("TZ", "EPH-05:30");
        ::tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void bodySaysTheTimeLeft_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");

        // It goes at 10:10 UTC, 15:40 here. The row shows "4min left" for 3 min 20 s: the
        // warning rounds up the same way.
        QTest::newRow("3 min 20 s")
            << false << 200 << u"Ephemora alert"_s
            << u"report.pdf goes to the Recovery folder at 15:40 (in 4 minutes). "
               "Click to keep it."_s;
        QTest::newRow("the whole lead time")
            << false << 300 << u"Ephemora alert"_s
            << u"report.pdf goes to the Recovery folder at 15:40 (in 5 minutes). "
               "Click to keep it."_s;
        QTest::newRow("just over a minute")
            << false << 61 << u"Ephemora alert"_s
            << u"report.pdf goes to the Recovery folder at 15:40 (in 2 minutes). "
               "Click to keep it."_s;
        QTest::newRow("one minute") << false << 60 << u"Ephemora alert"_s
                                    << u"report.pdf goes to the Recovery folder at 15:40 "
                                       "(in 1 minute). Click to keep it."_s;
        QTest::newRow("a second") << false << 1 << u"Ephemora alert"_s
                                  << u"report.pdf goes to the Recovery folder at 15:40 "
                                     "(in 1 minute). Click to keep it."_s;
        QTest::newRow("it 3 min 20 s")
            << true << 200 << u"Avviso Ephemora"_s
            << u"report.pdf va nella cartella Recupero alle 15:40 (tra 4 minuti). "
               "Fai clic per conservarlo."_s;
        QTest::newRow("it one minute")
            << true << 45 << u"Avviso Ephemora"_s
            << u"report.pdf va nella cartella Recupero alle 15:40 (tra 1 minuto). "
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

    void sayWhereTheItemGoes_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<bool>("trash");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("group");

        // The Recovery folder takes it whatever the Trash setting says.
        QTest::newRow("Recovery folder")
            << false << true << false << u"a.txt goes to the Recovery folder at 15:34"_s
            << u"4 items go to the Recovery folder, the first at 15:34"_s;
        QTest::newRow("Trash") << false << false << true << u"a.txt goes to the Trash at 15:34"_s
                               << u"4 items go to the Trash, the first at 15:34"_s;
        QTest::newRow("deleted for good")
            << false << false << false << u"a.txt will be deleted for good at 15:34"_s
            << u"4 items will be deleted for good, the first at 15:34"_s;
        QTest::newRow("it Trash") << true << false << true << u"a.txt va nel Cestino alle 15:34"_s
                                  << u"4 elementi vanno nel Cestino, il primo alle 15:34"_s;
        QTest::newRow("it deleted for good")
            << true << false << false << u"a.txt sarà eliminato definitivamente alle 15:34"_s
            << u"4 elementi saranno eliminati definitivamente, il primo alle 15:34"_s;
    }

    void sayWhereTheItemGoes()
    {
        QFETCH(bool, italian);
        QFETCH(bool, recovery);
        QFETCH(bool, trash);
        QFETCH(QString, single);
        QFETCH(QString, group);
        const LanguageScope language(italian);
        WarningFixture fixture;
        EphemoraSettings settings = fixture.store.settings();
        settings.useRecoveryWindow = recovery;
        settings.useTrash = trash;
        fixture.store.settingsStore().update(settings);
        fixture.add(u"a.txt"_s, 4);
        fixture.warnings.sendDue(true);
        QVERIFY2(fixture.desktop.last().body.startsWith(single),
                 qPrintable(fixture.desktop.last().body));

        for (int i = 0; i < 4; ++i) {
            fixture.add(u"b%1.txt"_s.arg(i), 4);
        }
        fixture.warnings.sendDue(true);
        QVERIFY2(fixture.desktop.last().body.startsWith(group),
                 qPrintable(fixture.desktop.last().body));
    }

    void actionsFollowTheDesktop_data()
    {
        using BodyClick = NotificationService::BodyClick;
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("defaultAsButton");
        QTest::addColumn<BodyClick>("click");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("groupHint");

        const QStringList threeKeys{defaultKey, keepKey, snoozeKey};
        const QStringList threeLabels{u"Open"_s, u"Keep"_s, u"Snooze"_s};
        const QString buttons = u" Keep stops its countdown; Snooze gives it an hour more."_s;
        const QString groupButtons = u" Keep all stops their countdowns."_s;
        QTest::newRow("buttons, a click on the body invokes")
            << true << false << BodyClick::InvokesDefault << threeKeys << threeLabels
            << u" Click to keep it."_s << u" Click to open Ephemora."_s;
        QTest::newRow("buttons, a middle click invokes")
            << true << false << BodyClick::MiddleClickInvokesDefault << threeKeys << threeLabels
            << u" Middle-click to keep it."_s << u" Middle-click to open Ephemora."_s;
        QTest::newRow("buttons, a click dismisses")
            << true << false << BodyClick::Dismisses << threeKeys << threeLabels << buttons
            << groupButtons;
        QTest::newRow("buttons, a click of unknown effect")
            << true << false << BodyClick::Unknown << threeKeys << threeLabels << buttons
            << groupButtons;
        // The default is a button of its own there.
        QTest::newRow("the default as a button, a click dismisses")
            << true << true << BodyClick::Dismisses << QStringList{defaultKey, snoozeKey}
            << QStringList{u"Keep"_s, u"Snooze"_s} << buttons << groupButtons;
        QTest::newRow("the default as a button, a click invokes")
            << true << true << BodyClick::InvokesDefault << QStringList{defaultKey, snoozeKey}
            << QStringList{u"Keep"_s, u"Snooze"_s} << u" Click to keep it."_s
            << u" Click to open Ephemora."_s;
        QTest::newRow("no actions at all")
            << false << false << BodyClick::InvokesDefault << QStringList{defaultKey}
            << QStringList{u"Open"_s} << u" Open Ephemora to keep it."_s << QString();
    }

    void actionsFollowTheDesktop()
    {
        QFETCH(bool, actions);
        QFETCH(bool, defaultAsButton);
        QFETCH(NotificationService::BodyClick, click);
        QFETCH(QStringList, labels);
        QFETCH(QString, hint);
        QFETCH(QString, groupHint);
        const LanguageScope language(false);
        WarningFixture fixture;
        fixture.desktop.actions = actions;
        fixture.desktop.defaultAsButton = defaultAsButton;
        fixture.desktop.click = click;
        fixture.add(u"a.txt"_s, 4);

        fixture.warnings.sendDue(true);

        const Notification& shown = fixture.desktop.last();
        QTEST(actionKeys(shown), "keys");
        QStringList shownLabels;
        for (const NotificationAction& action : shown.actions) {
            shownLabels << action.label;
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shown.body,
                 u"a.txt goes to the Recovery folder at 15:34 (in 4 minutes)."_s + hint);

        for (int i = 0; i < 4; ++i) {
            fixture.add(u"b%1.txt"_s.arg(i), 4);
        }
        fixture.warnings.sendDue(true);
        const Notification& group = fixture.desktop.last();
        QVERIFY2(group.body.endsWith(u"and 1 more."_s + groupHint), qPrintable(group.body));
        QCOMPARE(group.actions.first().label, u"Open"_s);
    }

    void manyItemsShareOneWarning_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("body");

        QTest::newRow("three stay one each") << false << 3 << QString();
        QTest::newRow("four") << false << 4
                              << u"4 items go to the Recovery folder, the first at 15:32 "
                                 "(in 2 minutes): a1.txt, a2.txt, a3.txt and 1 more. "
                                 "Click to open Ephemora."_s;
        QTest::newRow("125") << false << 125
                             << u"125 items go to the Recovery folder, the first at 15:32 "
                                "(in 2 minutes): a1.txt, a2.txt, a3.txt and 122 more. "
                                "Click to open Ephemora."_s;
        QTest::newRow("it four") << true << 4
                                 << u"4 elementi vanno nella cartella Recupero, il primo alle "
                                    "15:32 (tra 2 minuti): a1.txt, a2.txt, a3.txt e un altro. "
                                    "Fai clic per aprire Ephemora."_s;
        QTest::newRow("it 125") << true << 125
                                << u"125 elementi vanno nella cartella Recupero, il primo alle "
                                   "15:32 (tra 2 minuti): a1.txt, a2.txt, a3.txt e altri 122. "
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
        // It stays on the list, but its warning no longer says what happens.
        QTest::newRow("could not be removed") << u"fail"_s << true;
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
        } else if (change == u"fail") {
            fixture.files.changeSettings([](EphemoraSettings& settings) {
                settings.useRecoveryWindow = false;
                settings.useTrash = true;
            });
            fixture.files.trash.failWith(EACCES);
            fixture.files.clock.advance(4min);
            fixture.store.deleteExpiredItems();
            QVERIFY(fixture.has(id));
            QVERIFY(fixture.store.disposals().failure(id));
        }

        QVERIFY(fixture.desktop.closedKeys.contains(ExpiryWarnings::keyFor(id)));
        QVERIFY(!fixture.warnings.isOut(id));
        if (change != u"expire" && change != u"fail") {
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

    void aNewServerGetsWhatTheOldOneHad_data()
    {
        QTest::addColumn<bool>("paused");

        QTest::newRow("countdowns running") << false;
        QTest::newRow("countdowns paused") << true;
    }

    // The desktop's notification server is restarted or replaced: its warnings went with it.
    void aNewServerGetsWhatTheOldOneHad()
    {
        QFETCH(bool, paused);
        WarningFixture fixture;
        const QString shownId = fixture.add(u"shown.txt"_s, 4);
        const QString keptId = fixture.add(u"kept.txt"_s, 4);
        const QString dismissedId = fixture.add(u"dismissed.txt"_s, 4);
        fixture.warnings.sendDue(true);
        fixture.desktop.answerAll();
        fixture.desktop.dismiss(ExpiryWarnings::keyFor(dismissedId));
        fixture.store.lockItem(keptId);
        const QString onItsWayId = fixture.add(u"on its way.txt"_s, 4);
        fixture.warnings.sendDue(true);
        EphemoraSettings settings = fixture.store.settings();
        settings.pauseAllCountdowns = paused;
        fixture.store.settingsStore().update(settings);
        const qsizetype shownBefore = fixture.desktop.shown.size();
        const qsizetype closedBefore = fixture.desktop.closedKeys.size();

        fixture.desktop.loseServer();

        // Nothing to close, and the items count as warned only once a server has their
        // warnings; the dismissed one was seen.
        QCOMPARE(fixture.desktop.closedKeys.size(), closedBefore);
        QVERIFY(!fixture.item(shownId).fiveMinuteWarningSent);
        QVERIFY(!fixture.item(onItsWayId).fiveMinuteWarningSent);
        QVERIFY(fixture.item(dismissedId).fiveMinuteWarningSent);
        // Not sent while no server is there (that would start any one installed), and not due
        // for the timer either; the tick tries them again.
        fixture.warnings.sendDue(false);
        QCOMPARE(fixture.desktop.shown.size(), shownBefore);
        QCOMPARE(fixture.warnings.nextDue(fixture.files.clock.now()), std::nullopt);

        emit fixture.desktop.serverKnown();
        if (paused) {
            QCOMPARE(fixture.desktop.shown.size(), shownBefore);
            // Resumed, the tick sends them.
            settings.pauseAllCountdowns = false;
            fixture.store.settingsStore().update(settings);
            fixture.warnings.sendDue(true);
        }
        QStringList keys;
        for (qsizetype i = shownBefore; i < fixture.desktop.shown.size(); ++i) {
            keys << fixture.desktop.shown.at(i).key;
        }
        keys.sort();
        QStringList expected{ExpiryWarnings::keyFor(shownId), ExpiryWarnings::keyFor(onItsWayId)};
        expected.sort();
        QCOMPARE(keys, expected);
        fixture.desktop.answerAll();
        QVERIFY(fixture.item(shownId).fiveMinuteWarningSent);
        QVERIFY(fixture.item(onItsWayId).fiveMinuteWarningSent);
    }

    // At start the service is still finding out what the desktop shows: a warning composed
    // then could promise a click that does nothing.
    void warningsWaitUntilTheServerIsKnown()
    {
        const LanguageScope language(false);
        WarningFixture fixture;
        fixture.desktop.known = false;
        fixture.add(u"a.txt"_s, 4);
        fixture.warnings.sendDue(true);
        QVERIFY(fixture.desktop.shown.isEmpty());
        // Nor does the tick wait for it: the service says when.
        QCOMPARE(fixture.warnings.nextDue(fixture.files.clock.now()), std::nullopt);

        fixture.desktop.known = true;
        fixture.desktop.click = NotificationService::BodyClick::MiddleClickInvokesDefault;
        emit fixture.desktop.serverKnown();
        QCOMPARE(fixture.desktop.shown.size(), 1);
        QVERIFY(fixture.desktop.last().body.endsWith(u" Middle-click to keep it."_s));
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
