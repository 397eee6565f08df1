// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "TimestampPrinting.h"
#include "ui/panel/ConfirmationView.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/HeaderButton.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/panel/RecoveryListView.h"
#include "ui/panel/RecoveryRowView.h"
#include "ui/panel/RecoveryView.h"
#include "ui/widgets/RowIconButton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestRecoveryView : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;
    QByteArray m_home;

    static QStringList entries(QMenu* menu)
    {
        QStringList texts;
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            texts.append(action->isSeparator() ? u"--"_s : action->text());
        }
        return texts;
    }

    static QAction* entry(QMenu* menu, const QString& text)
    {
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // Puts files on the list and deletes them now, a minute apart, so that each becomes a
    // Recovery record; returns their paths in the order they went.
    QStringList expire(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names) {
            const QString path =
                name.endsWith(u'/') ? f->makeFolder(name.chopped(1)) : f->makeFile(name);
            f->store->admission().addFiles({path}, 30, false);
            f->store->deleteNow(f->store->items().last());
            f->clock.advance(1min);
            paths.append(path);
        }
        return paths;
    }

    static RecoveryRowView* row(RecoveryView& view, int index)
    {
        return view.listView()->rowView(index);
    }

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        // The rows write the home folder "~".
        m_home = qgetenv("HOME");
        qputenv("HOME", f->work().toUtf8());
        f->makeStore();
    }
    void cleanup()
    {
        f.reset();
        qputenv("HOME", m_home);
        Localized::setLanguageOverride(std::nullopt);
    }

    void purgeText_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("minutes, rounded up")
            << qint64(29 * 60 + 1) << false << u"purged in 30min"_s;
        QTest::newRow("an hour") << qint64(60 * 60) << false << u"purged in 1h"_s;
        QTest::newRow("past an hour, whole hours up")
            << qint64(61 * 60) << false << u"purged in 2h"_s;
        QTest::newRow("hours") << qint64(4 * 3600 + 600) << false << u"purged in 5h"_s;
        QTest::newRow("a day and more") << qint64(25 * 3600) << false << u"purged in 1d 1h"_s;
        QTest::newRow("due, not purged yet") << qint64(-30) << false << u"purged in 1min"_s;
        QTest::newRow("italian") << qint64(4 * 3600 + 600) << true << u"eliminato tra 5h"_s;
    }
    void purgeText()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        const Timestamp now = f->clock.now();
        EphemoraRecoveryItem record;
        record.purgeAfter = now + std::chrono::seconds(secondsLeft);
        QCOMPARE(RecoveryRowView::purgeText(record, now), expected);
    }

    void originFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in the home folder") << u"/a.txt"_s << u"~"_s;
        QTest::newRow("below it") << u"/Documents/2026/a.txt"_s << u"~/Documents/2026"_s;
        QTest::newRow("a sibling whose name starts the same") << u"-other/a.txt"_s << QString();
    }
    void originFolder()
    {
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        const QString home = f->work();
        const QString path = home + relative;
        QCOMPARE(RecoveryRowView::originFolder(path),
                 expected.isEmpty() ? path.section(u'/', 0, -2) : expected);
        QCOMPARE(RecoveryRowView::originFolder(u"/srv/shared/a.txt"_s), u"/srv/shared"_s);
    }

    void failureText_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        const int restore = int(RecoveryRowView::Attempt::Restore);
        const int remove = int(RecoveryRowView::Attempt::Delete);
        QTest::newRow("restore, link")
            << ELOOP << restore << false << u"Could not restore: a link on its path"_s;
        QTest::newRow("restore, italian")
            << ENOSPC << restore << true << u"Impossibile ripristinare: disco pieno"_s;
        QTest::newRow("delete") << EACCES << remove << false
                                << u"Could not delete: no permission"_s;
        QTest::newRow("delete, italian")
            << EROFS << remove << true << u"Impossibile eliminare: disco di sola lettura"_s;
        QTest::newRow("no failure") << 0 << restore << false << QString();
    }
    void failureText()
    {
        QFETCH(int, error);
        QFETCH(int, attempt);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        FsResult failure;
        failure.error = error;
        QCOMPARE(RecoveryRowView::failureText(failure, RecoveryRowView::Attempt(attempt)),
                 expected);
    }

    void rowsAreNewestFirstWithTheirFolderAndPurge()
    {
        expire({u"Documents/old.txt"_s, u"Pictures/trip/"_s, u"new.pdf"_s});
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.countText(), u"3 items"_s);
        QVERIFY(!view.isShowingEmptyText());
        QCOMPARE(row(view, 0)->name(), u"new.pdf"_s);
        QCOMPARE(row(view, 1)->name(), u"trip"_s);
        QCOMPARE(row(view, 2)->name(), u"old.txt"_s);
        // Kept 24 hours from its deletion, 2 and 1 minutes ago.
        QCOMPARE(row(view, 1)->statusText(), u"~/Pictures · purged in 1d"_s);
        f->clock.advance(20h);
        view.setNow(f->store->now());
        QCOMPARE(row(view, 2)->statusText(), u"~/Documents · purged in 4h"_s);
        QCOMPARE(row(view, 0)->toolTip(), f->work(u"new.pdf"_s));
        QCOMPARE(view.captionText(),
                 u"Kept for 1 day after their time is up, then deleted for good."_s);
    }

    void texts_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<bool>("useRecovery");
        QTest::addColumn<bool>("useTrash");
        QTest::addColumn<QString>("empty");
        QTest::newRow("24 hours")
            << false << qint64(24) << true << true
            << u"Nothing here. When an item's time is up, Ephemora keeps it in the Recovery "
               "folder for 1 day, so that you can still restore it."_s;
        QTest::newRow("5 hours, off, to the Trash")
            << false << qint64(5) << false << true
            << u"Nothing here. The Recovery folder is not in use: when an item's time is up, "
               "it goes to the Trash."_s;
        QTest::newRow("1 hour, off, for good")
            << false << qint64(1) << false << false
            << u"Nothing here. The Recovery folder is not in use: when an item's time is up, "
               "it is deleted for good."_s;
        QTest::newRow("italian, off, to the Trash")
            << true << qint64(5) << false << true
            << u"Qui non c'è niente. La cartella Recupero non è in uso: quando il tempo di un "
               "elemento scade, va nel Cestino."_s;
        QTest::newRow("italian, 3 days")
            << true << qint64(72) << true << true
            << u"Qui non c'è niente. Quando il tempo di un elemento scade, Ephemora lo conserva "
               "nella cartella Recupero per 3 giorni, così puoi ancora ripristinarlo."_s;
        QTest::newRow("italian, 1 hour") << true << qint64(1) << true << true
                                         << u"Qui non c'è niente. Quando il tempo di un elemento "
                                            "scade, Ephemora lo conserva nella cartella Recupero "
                                            "per 1 ora, così puoi ancora ripristinarlo."_s;
    }
    // The empty page says what the Recovery folder is and how long it keeps things, and follows
    // the settings while it is open.
    void texts()
    {
        QFETCH(bool, italian);
        QFETCH(qint64, hours);
        QFETCH(bool, useRecovery);
        QFETCH(bool, useTrash);
        QFETCH(QString, empty);
        LanguageScope language(italian);
        RecoveryView view(*f->store);
        QVERIFY(view.isShowingEmptyText());
        QCOMPARE(view.countText(), italian ? u"0 elementi"_s : u"0 items"_s);
        QVERIFY(!view.restoreAllButton()->isEnabled());
        QVERIFY(!view.emptyButton()->isEnabled());
        f->changeSettings([&](EphemoraSettings& s) {
            s.recoveryRetentionHours = hours;
            s.useRecoveryWindow = useRecovery;
            s.useTrash = useTrash;
        });
        QCOMPARE(view.emptyText(), empty);
    }

    void restoreBringsTheFileBack()
    {
        const QStringList paths = expire({u"Documents/report.pdf"_s});
        QVERIFY(QDir(f->work(u"Documents"_s)).removeRecursively()); // its folder is made again
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        row(view, 0)->button(RecoveryRowView::RestoreButton)->click();
        QVERIFY(QFile::exists(paths.first()));
        QVERIFY(f->store->recovery().records().isEmpty());
        // Not on a countdown again unless asked.
        QVERIFY(f->store->items().isEmpty());
        QVERIFY(view.isShowingEmptyText());
        QCOMPARE(view.countText(), u"0 items"_s);
        // Said where it went, with the home folder written "~".
        QCOMPARE(view.restoredNotice(), u"Restored \u201creport.pdf\u201d to ~/Documents."_s);
    }

    void restoreAndKeepCountingFromTheMenu()
    {
        const QStringList paths = expire({u"a.txt"_s, u"b.txt"_s});
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        std::unique_ptr<QMenu> menu(row(view, 0)->createContextMenu(nullptr));
        // Says what it gets: a new countdown of the default expiry, not the time it had left.
        QCOMPARE(f->store->settings().defaultExpirationMinutes, 120);
        QCOMPARE(entries(menu.get()),
                 (QStringList{u"Restore"_s, u"Restore with a new countdown of 2h"_s,
                              u"Show in File Manager"_s, u"--"_s, u"Delete now\u2026"_s}));
        entry(menu.get(), u"Restore with a new countdown of 2h"_s)->trigger();
        QVERIFY(QFile::exists(paths.at(1)));
        QCOMPARE(f->store->items().size(), 1);
        // The lifespan of a new item: the default expiry from now.
        const EphemoraItem& item = f->store->items().first();
        QCOMPARE(item.path, paths.at(1));
        QCOMPARE(item.expiresAt,
                 f->store->now() +
                     std::chrono::minutes(f->store->settings().defaultExpirationMinutes));
        QCOMPARE(view.countText(), u"1 item"_s);
        QCOMPARE(row(view, 0)->name(), u"a.txt"_s);

        // A file-type rule gives the restored file its own lifespan, and the menu says so.
        f->changeSettings([](EphemoraSettings& settings) {
            settings.fileTypeRules = {{QUuid::createUuid(), u"txt"_s, 30 * 24 * 60, true}};
        });
        menu.reset(row(view, 0)->createContextMenu(nullptr));
        QVERIFY(entry(menu.get(), u"Restore with a new countdown of 30d"_s));

        menu.reset(row(view, 0)->createContextMenu(nullptr));
        entry(menu.get(), u"Show in File Manager"_s)->trigger();
        QCOMPARE(f->desktop.revealed,
                 QStringList{f->store->recovery().records().first().recoveryPath});
    }

    void menuInItalian()
    {
        LanguageScope language(true);
        expire({u"a.txt"_s});
        RecoveryRowView view;
        view.setLifespanOf([](const EphemoraRecoveryItem&) { return qint64(150); });
        view.setRecord(f->store->recovery().records().first(), f->store->now(), std::nullopt,
                       RecoveryRowView::Attempt::Restore);
        std::unique_ptr<QMenu> menu(view.createContextMenu(nullptr));
        QCOMPARE(entries(menu.get()),
                 (QStringList{u"Ripristina"_s,
                              u"Ripristina con un nuovo conto alla rovescia di 2h 30min"_s,
                              u"Mostra nel file manager"_s, u"--"_s, u"Elimina ora\u2026"_s}));
    }

    // A restore refused (a folder on the way is now a link) leaves the record, which says why.
    void aFailedRestoreSaysWhyInTheRow_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << false << u"Could not restore: a link on its path"_s;
        QTest::newRow("Italian") << true
                                 << u"Impossibile ripristinare: un collegamento nel percorso"_s;
    }
    void aFailedRestoreSaysWhyInTheRow()
    {
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        const QStringList paths = expire({u"Documents/report.pdf"_s});
        QVERIFY(QDir(f->work(u"Documents"_s)).removeRecursively());
        const QString elsewhere = f->makeFolder(u"elsewhere"_s);
        QVERIFY(QFile::link(elsewhere, f->work(u"Documents"_s)));
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.takeFocus();
        QTest::keyClick(view.listView(), Qt::Key_Return);
        QCOMPARE(f->store->recovery().records().size(), 1);
        QVERIFY(!QFile::exists(elsewhere + u"/report.pdf"_s));
        QCOMPARE(row(view, 0)->failureText(), expected);
        QCOMPARE(row(view, 0)->statusText(), expected);
        QVERIFY(row(view, 0)->toolTip().startsWith(paths.first() + u'\n'));
    }

    void deleteNowAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("cancel") << false;
    }
    void deleteNowAsksFirst()
    {
        QFETCH(bool, confirm);
        expire({u"a.txt"_s});
        const QString kept = f->store->recovery().records().first().recoveryPath;
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        row(view, 0)->button(RecoveryRowView::DeleteButton)->click();
        auto* question = view.findChild<ConfirmationView*>();
        QVERIFY(question);
        QCOMPARE(question->title(), u"Delete “a.txt” for good?"_s);
        QVERIFY(QFile::exists(kept));
        (confirm ? question->confirmButton() : question->cancelButton())->click();
        QCOMPARE(QFile::exists(kept), !confirm);
        QCOMPARE(f->store->recovery().records().size(), confirm ? 0 : 1);
    }

    void restoreAllAndEmptyRecovery()
    {
        const QStringList paths = expire({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
        RecoveryView view(*f->store);
        QVERIFY(view.restoreAllButton()->isEnabled());
        view.restoreAllButton()->click();
        for (const QString& path : paths) {
            QVERIFY(QFile::exists(path));
        }
        QVERIFY(f->store->recovery().records().isEmpty());
        QCOMPARE(view.restoredNotice(), u"Restored \u201ca.txt\u201d to ~; \u201cb.txt\u201d to ~; "
                                        u"\u201cc.txt\u201d to ~."_s);

        expire({u"d.txt"_s, u"e.txt"_s});
        const QString kept = f->store->recovery().records().first().recoveryPath;
        view.emptyButton()->click();
        auto* question = view.findChild<ConfirmationView*>();
        QVERIFY(question);
        QCOMPARE(question->text(), u"2 items will be deleted for good. This cannot be undone."_s);
        question->cancelButton()->click();
        QCOMPARE(f->store->recovery().records().size(), 2);
        question = view.confirmEmpty();
        question->confirmButton()->click();
        QVERIFY(f->store->recovery().records().isEmpty());
        QVERIFY(!QFile::exists(kept));
        QVERIFY(view.isShowingEmptyText());
    }

    void restoredText_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << false << 1 << u"Restored \u201ca.txt\u201d to ~/Documents."_s;
        QTest::newRow("one beside its place")
            << false << -1
            << u"Restored \u201ca.txt\u201d to ~/Documents as \u201ca-1.txt\u201d."_s;
        QTest::newRow("five") << false << 5
                              << u"Restored \u201ca.txt\u201d to ~/Documents; \u201cb.txt\u201d to "
                                 u"~/Documents; \u201cc.txt\u201d to ~/Documents; and 2 more."_s;
        QTest::newRow("one, Italian")
            << true << 1 << u"Ripristinato \u00aba.txt\u00bb in ~/Documents."_s;
        QTest::newRow("beside, Italian")
            << true << -1
            << u"Ripristinato \u00aba.txt\u00bb in ~/Documents come \u00aba-1.txt\u00bb."_s;
        QTest::newRow("five, Italian")
            << true << 5
            << u"Ripristinati \u00aba.txt\u00bb in ~/Documents; \u00abb.txt\u00bb in ~/Documents; "
               u"\u00abc.txt\u00bb in ~/Documents; e altri 2."_s;
    }
    void restoredText()
    {
        QFETCH(bool, italian);
        QFETCH(int, count); // -1: one, beside its place
        QFETCH(QString, text);
        LanguageScope language(italian);
        const QString folder = f->work(u"Documents/"_s);
        QList<std::pair<QString, QString>> restored;
        if (count < 0) {
            restored.append({folder + u"a.txt"_s, folder + u"a-1.txt"_s});
        }
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QChar(u'a' + i) + u".txt"_s;
            restored.append({path, path});
        }
        QCOMPARE(RecoveryView::restoredText(restored), text);
    }

    // Keyboard alone, as in the item list: arrows between rows, Enter restores the current one,
    // the Menu key opens its menu, Tab goes on to its buttons.
    void keyboardReachesEveryRecord()
    {
        const QStringList paths = expire({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        RecoveryListView* list = view.listView();
        view.takeFocus();
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(row(view, 1)->showsFocus());
        QTest::keyClick(list, Qt::Key_Return); // b.txt
        QVERIFY(QFile::exists(paths.at(1)));
        QVERIFY(!QFile::exists(paths.at(0)));
        // The next record takes its place as the current one.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(row(view, 1)->name(), u"a.txt"_s);

        QTest::keyClick(list, Qt::Key_Menu);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(entry(menu, u"Restore with a new countdown of 2h"_s));
        menu->close();

        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row(view, 1)->button(RecoveryRowView::RestoreButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row(view, 1)->button(RecoveryRowView::RevealButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f->desktop.revealed.size(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->hasFocus());
    }

    void screenReadersHearTheRecord()
    {
        expire({u"Documents/report.pdf"_s});
        RecoveryRowView view;
        view.setRecord(f->store->recovery().records().first(), f->store->now(), std::nullopt,
                       RecoveryRowView::Attempt::Restore);
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), u"report.pdf"_s);
        QCOMPARE(item->text(QAccessible::Description), u"~/Documents · purged in 1d"_s);
        QStringList names;
        for (RowIconButton* button : view.buttons()) {
            names.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                     u"report.pdf"_s);
        }
        QCOMPARE(names, (QStringList{u"Restore"_s, u"Show in File Manager"_s, u"Delete now"_s}));
    }

    void onlyRowsInSightExist()
    {
        QStringList names;
        for (int i = 0; i < 300; ++i) {
            names.append(u"f%1.txt"_s.arg(i));
        }
        expire(names);
        RecoveryView view(*f->store);
        view.resize(382, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.findChildren<RecoveryRowView*>().size() < 20);
        QCOMPARE(view.countText(), u"300 items"_s);
        QTest::keyClick(view.listView(), Qt::Key_End);
        QCOMPARE(row(view, 299)->name(), u"f0.txt"_s);
    }

    // The panel's second page: from the header's button or the menu, back with the back button
    // or Alt+Left, and the list again whenever the panel opens.
    void thePanelsRecoveryPage()
    {
        expire({u"a.txt"_s});
        EphemoraPanelView panel(*f->store);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(!panel.isShowingRecovery());
        QCOMPARE(panel.recoveryButton()->toolTip(), u"Recovery"_s);
        panel.recoveryButton()->click();
        QVERIFY(panel.isShowingRecovery());
        QVERIFY(panel.recoveryView()->isVisible());
        QVERIFY(!panel.listView()->isVisible());
        QVERIFY(panel.recoveryView()->listView()->hasFocus());
        QTest::keyClick(panel.recoveryView()->listView(), Qt::Key_Left, Qt::AltModifier);
        QVERIFY(!panel.isShowingRecovery());
        QVERIFY(panel.recoveryButton()->hasFocus());

        QMenu* menu = panel.openMenu();
        entry(menu, u"Recovery\u2026"_s)->trigger();
        menu->close();
        QVERIFY(panel.isShowingRecovery());
        panel.recoveryView()->backButton()->click();
        QVERIFY(!panel.isShowingRecovery());

        panel.showRecovery();
        panel.hide();
        panel.show();
        QVERIFY(!panel.isShowingRecovery());
    }
};

QTEST_MAIN(TestRecoveryView)
#include "tst_recoveryview.moc"
