// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/shell/ApplicationShortcuts.h"
#include "ui/shell/StatusMenu.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestStatusMenu : public QObject {
    Q_OBJECT

    static QStringList entries(const QMenu& menu)
    {
        QStringList texts;
        const QList<QAction*> actions = menu.actions();
        for (QAction* action : actions) {
            QString text = action->isSeparator() ? u"--"_s : action->text();
            if (!action->shortcut().isEmpty()) {
                text += u" ["_s + action->shortcut().toString(QKeySequence::PortableText) + u']';
            }
            texts.append(text);
        }
        return texts;
    }

private slots:
    void entriesInOrder_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("English") << false << QStringList{u"Open Ephemora"_s,
                                                         u"Preferences [Ctrl+,]"_s,
                                                         u"--"_s,
                                                         u"Add File Manager Selection"_s,
                                                         u"Open data folder"_s,
                                                         u"Recovery\u2026"_s,
                                                         u"--"_s,
                                                         u"Quit [Ctrl+Q]"_s};
        QTest::newRow("Italian") << true
                                 << QStringList{u"Apri Ephemora"_s,
                                                u"Preferenze [Ctrl+,]"_s,
                                                u"--"_s,
                                                u"Aggiungi la selezione del file manager"_s,
                                                u"Apri cartella dati"_s,
                                                u"Recupero\u2026"_s,
                                                u"--"_s,
                                                u"Esci [Ctrl+Q]"_s};
    }
    void entriesInOrder()
    {
        QFETCH(bool, italian);
        QFETCH(QStringList, entries);
        LanguageScope language(italian);
        StatusMenu menu;
        QCOMPARE(TestStatusMenu::entries(menu), entries);
    }

    void panelsMenuLeavesOutOpeningThePanel()
    {
        LanguageScope language(false);
        StatusMenu menu(StatusMenu::Place::Panel);
        QCOMPARE(
            TestStatusMenu::entries(menu),
            (QStringList{u"Preferences [Ctrl+,]"_s, u"--"_s, u"Add File Manager Selection"_s,
                         u"Open data folder"_s, u"Recovery\u2026"_s, u"--"_s, u"Quit [Ctrl+Q]"_s}));
    }

    // The menu's key equivalents work in every window, whatever has the focus there.
    void shortcutsWorkInEveryWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("quits");
        QTest::addColumn<int>("preferences");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << 1 << 0;
        QTest::newRow("Ctrl+,") << int(Qt::Key_Comma) << int(Qt::ControlModifier) << 0 << 1;
        QTest::newRow("Q alone is typed") << int(Qt::Key_Q) << int(Qt::NoModifier) << 0 << 0;
        QTest::newRow("Ctrl+Shift+Q is another key")
            << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0;
    }
    void shortcutsWorkInEveryWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, quits);
        QFETCH(int, preferences);
        ApplicationShortcuts shortcuts;
        shortcuts.install();
        QSignalSpy quit(&shortcuts, &ApplicationShortcuts::quitRequested);
        QSignalSpy prefs(&shortcuts, &ApplicationShortcuts::preferencesRequested);

        QDialog dialog; // a window of its own, with a text field that has the focus
        auto* field = new QLineEdit(&dialog);
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(quit.size(), quits);
        QCOMPARE(prefs.size(), preferences);
        QCOMPARE(field->text().isEmpty(), quits + preferences > 0 || modifiers != 0);

        StatusMenu menu; // and while the tray's menu is open
        QTest::keyClick(&menu, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(quit.size(), 2 * quits);
        QCOMPARE(prefs.size(), 2 * preferences);
    }

    // Titles are read when the menu is built; a later change of language leaves them.
    void languageOfTheLaunchStays()
    {
        std::unique_ptr<StatusMenu> menu;
        {
            LanguageScope language(true);
            menu = std::make_unique<StatusMenu>();
        }
        LanguageScope language(false);
        QCOMPARE(menu->actions().first()->text(), u"Apri Ephemora"_s);
    }

    // Pause and resume from the tray, in the language of the moment, beside Recovery.
    void pauseEntryFollowsTheSettings()
    {
        LanguageScope language(false);
        StoreFixture f;
        f.makeStore();
        StatusMenu menu;
        QAction* pause = menu.followPause(*f.store);
        QCOMPARE(menu.actions().indexOf(pause), 6);
        QCOMPARE(menu.actions().at(7)->isSeparator(), true);
        QCOMPARE(pause->text(), u"Pause countdowns"_s);
        pause->trigger();
        QVERIFY(f.store->settings().pauseAllCountdowns);
        QCOMPARE(pause->text(), u"Resume countdowns"_s);
        f.changeSettings([](EphemoraSettings& s) { s.pauseAllCountdowns = false; });
        QCOMPARE(pause->text(), u"Pause countdowns"_s);
        LanguageScope italian(true);
        pause->trigger();
        QCOMPARE(pause->text(), u"Riprendi i conti alla rovescia"_s);
    }

    void eachEntryAsksForItsCommand()
    {
        StatusMenu menu;
        const QList<QAction*> actions = menu.actions();
        QSignalSpy open(&menu, &StatusMenu::openPanelRequested);
        QSignalSpy preferences(&menu, &StatusMenu::preferencesRequested);
        QSignalSpy selection(&menu, &StatusMenu::addFileManagerSelectionRequested);
        QSignalSpy dataFolder(&menu, &StatusMenu::openDataFolderRequested);
        QSignalSpy recovery(&menu, &StatusMenu::recoveryRequested);
        QSignalSpy quit(&menu, &StatusMenu::quitRequested);
        const QList<QSignalSpy*> spies = {&open,       &preferences, &selection,
                                          &dataFolder, &recovery,    &quit};
        const QList<int> rows = {0, 1, 3, 4, 5, 7};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            actions.at(rows.at(i))->trigger();
            for (qsizetype j = 0; j < spies.size(); ++j) {
                QCOMPARE(spies.at(j)->size(), j <= i ? 1 : 0);
            }
        }
    }
};

QTEST_MAIN(TestStatusMenu)
#include "tst_statusmenu.moc"
