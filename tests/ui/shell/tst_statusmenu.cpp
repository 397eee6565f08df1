// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "ui/shell/StatusMenu.h"

#include <QAction>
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
        QTest::newRow("English") << false
                                 << QStringList{u"Open Ephemora"_s,
                                                u"Preferences [Ctrl+,]"_s,
                                                u"--"_s,
                                                u"Add File Manager Selection"_s,
                                                u"Open data folder"_s,
                                                u"--"_s,
                                                u"Quit [Ctrl+Q]"_s};
        QTest::newRow("Italian") << true
                                 << QStringList{u"Apri Ephemora"_s,
                                                u"Preferenze [Ctrl+,]"_s,
                                                u"--"_s,
                                                u"Aggiungi la selezione del file manager"_s,
                                                u"Apri cartella dati"_s,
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

    void eachEntryAsksForItsCommand()
    {
        StatusMenu menu;
        const QList<QAction*> actions = menu.actions();
        QSignalSpy open(&menu, &StatusMenu::openPanelRequested);
        QSignalSpy preferences(&menu, &StatusMenu::preferencesRequested);
        QSignalSpy selection(&menu, &StatusMenu::addFinderSelectionRequested);
        QSignalSpy dataFolder(&menu, &StatusMenu::openDataFolderRequested);
        QSignalSpy quit(&menu, &StatusMenu::quitRequested);
        const QList<QSignalSpy*> spies = {&open, &preferences, &selection, &dataFolder, &quit};
        const QList<int> rows = {0, 1, 3, 4, 6};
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
