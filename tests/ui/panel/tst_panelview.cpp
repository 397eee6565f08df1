// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeldDiskWork.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/panel/DropZoneView.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/HeaderButton.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/widgets/RowIconButton.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestPanelView : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;

    void drop(DropZoneView* zone, QMimeData* mime)
    {
        const QPointF at = zone->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &dropped);
        QVERIFY(dropped.isAccepted());
    }

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        f->makeStore();
    }
    void cleanup()
    {
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void headerCountsItems_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << false << u"0 items present"_s;
        QTest::newRow("1") << 1 << false << u"1 item present"_s;
        QTest::newRow("2") << 2 << false << u"2 items present"_s;
        QTest::newRow("0 it") << 0 << true << u"0 elementi presenti"_s;
        QTest::newRow("1 it") << 1 << true << u"1 elemento presente"_s;
        QTest::newRow("2 it") << 2 << true << u"2 elementi presenti"_s;
    }
    void headerCountsItems()
    {
        QFETCH(int, count);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        EphemoraPanelView panel(*f->store);
        for (int i = 0; i < count; ++i) {
            f->store->admission().addFiles({f->makeFile(u"f%1.txt"_s.arg(i))}, 30, false);
        }
        QCOMPARE(panel.headerText(), expected);
        QCOMPARE(panel.isShowingEmptyText(), count == 0);
    }

    // The plural forms of the header are the texts of the Localized table after the number.
    void headerPluralsAreTheTablesTexts()
    {
        for (const bool italian : {false, true}) {
            LanguageScope language(italian);
            for (const qsizetype count : {0, 1, 2, 5, 11, 21, 100000}) {
                QCOMPARE(EphemoraPanelView::headerText(count),
                         QString::number(count) + u' ' +
                             (count == 1 ? Localized::filePresent() : Localized::filesPresent()));
            }
        }
    }

    void headerFollowsRemovals()
    {
        EphemoraPanelView panel(*f->store);
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        f->store->removeFromList(f->store->items().at(0));
        QCOMPARE(panel.headerText(), u"1 item present"_s);
        f->store->removeFromList(f->store->items().at(0));
        QCOMPARE(panel.headerText(), u"0 items present"_s);
        QVERIFY(panel.isShowingEmptyText());
        QCOMPARE(panel.emptyText(), Localized::nothingHere());
    }

    // Enter does what Space does on a focused button of the panel and on the drop zone.
    void enterActivatesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("header button") << u"header"_s;
        QTest::newRow("row button") << u"row"_s;
        QTest::newRow("drop zone") << u"drop"_s;
        QTest::newRow("resume") << u"resume"_s;
    }
    void enterActivatesTheFocusedButton()
    {
        QFETCH(QString, what);
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s)}, 30, false);
        if (what == u"resume") {
            f->changeSettings([](EphemoraSettings& s) { s.pauseAllCountdowns = true; });
        }
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QAbstractButton* button = nullptr;
        if (what == u"header") {
            button = panel.recoveryButton();
        } else if (what == u"row") {
            button = panel.listView()->rowView(0)->button(FileRowView::RemoveButton);
        } else if (what == u"drop") {
            button = panel.dropZone();
        } else {
            button = panel.resumeButton();
        }
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked.size(), 2);
        for (QMenu* menu : panel.findChildren<QMenu*>()) {
            menu->close();
        }
    }

    // An item whose file could not be removed is counted apart in the header, until it is
    // given a new time.
    void headerCountsFailingItemsApart()
    {
        f->changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
        });
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        EphemoraPanelView panel(*f->store);
        f->trash.failWith(EACCES);
        f->store->deleteNow(f->store->items().first());
        QTRY_COMPARE(panel.headerText(), u"2 items present · 1 could not be removed"_s);
        {
            LanguageScope language(true);
            QTRY_COMPARE(panel.headerText(), u"2 elementi presenti · 1 non rimosso"_s);
        }
        f->store->updateExpiration(f->store->items().first(), 60);
        QTRY_COMPARE(panel.headerText(), u"2 items present"_s);
    }

    // A header that says "paused" offers the way back, and so does its menu.
    void pausedHeaderOffersResume()
    {
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(panel.resumeButton()->isHidden());
        QMenu* menu = panel.openMenu();
        QAction* pause = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == u"Pause countdowns"_s) {
                pause = action;
            }
        }
        QVERIFY(pause);
        pause->trigger();
        QVERIFY(f->store->settings().pauseAllCountdowns);
        QCOMPARE(pause->text(), u"Resume countdowns"_s);
        QCOMPARE(panel.headerText(), u"0 items present · paused"_s);
        QVERIFY(!panel.resumeButton()->isHidden());
        QCOMPARE(panel.resumeButton()->text(), u"Resume"_s);
        menu->close();

        panel.resumeButton()->click();
        QVERIFY(!f->store->settings().pauseAllCountdowns);
        QVERIFY(panel.resumeButton()->isHidden());
        QCOMPARE(panel.headerText(), u"0 items present"_s);
    }

    // A click on a warning opens the panel at its item, wherever the list was scrolled to.
    void showItemBringsItIntoSight()
    {
        EphemoraPanelView panel(*f->store);
        for (int i = 0; i < 12; ++i) {
            f->store->admission().addFiles({f->makeFile(u"f%1.txt"_s.arg(i))}, 30, false);
        }
        panel.resize(EphemoraPanelView::contentSize);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QScrollBar* bar = panel.listView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(0);

        panel.showItem(f->store->items().last().id);
        QCOMPARE(bar->value(), bar->maximum());
        panel.showItem(f->store->items().first().id);
        QCOMPARE(bar->value(), 0);
        // From the Recovery page too, and an item no longer listed changes nothing.
        panel.showRecovery();
        panel.showItem(u"gone"_s);
        QVERIFY(!panel.isShowingRecovery());
        QCOMPARE(bar->value(), 0);
    }

    void dropAddsEachLocationByItself()
    {
        EphemoraPanelView panel(*f->store);
        QSignalSpy additions(&f->store->list(), &ItemList::rowsInserted);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(f->makeFile(u"a.txt"_s)),
                       QUrl(u"https://example.org/x.txt"_s),
                       QUrl::fromLocalFile(f->makeFile(u"b.pdf"_s)),
                       QUrl::fromLocalFile(f->makeFolder(u"folder"_s))});
        drop(panel.dropZone(), mime);
        delete mime;
        QCOMPARE(additions.size(), 3);
        QCOMPARE(f->store->items().size(), 3);
        QCOMPARE(f->store->items().at(2).displayName, u"folder"_s);
    }

    void ownDataFolderIsRefusedWithAMessage()
    {
        EphemoraPanelView panel(*f->store);
        QCOMPARE(panel.noticeText(), QString());
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(f->dataFolder()),
                       QUrl::fromLocalFile(f->makeFile(u"fine.txt"_s))});
        drop(panel.dropZone(), mime);
        delete mime;
        QCOMPARE(f->store->items().size(), 1);
        QCOMPARE(panel.noticeText(), Localized::ownDataRefused());
    }

    // The row's Lock while its file is on its way to the Trash: too late, and the panel says so.
    void lockTooLateIsNoted()
    {
        f->store.reset();
        f->trash = FakeTrash(f->work(u"trashed"_s));
        HeldDiskWork disk;
        EphemoraStore store(*f->settingsStore, {f->clock, f->trash, f->desktop, f->theme, &disk});
        EphemoraSettings settings = store.settings();
        settings.useRecoveryWindow = false;
        settings.useTrash = true;
        store.settingsStore().update(settings);
        store.admission().addFiles({f->makeFile(u"big.iso"_s)}, 1, false);
        disk.drain();
        EphemoraPanelView panel(store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        f->clock.advance(2min);
        f->trash.beforeEachCall = [&panel](qsizetype) {
            panel.listView()->rowView(0)->button(FileRowView::LockButton)->click();
        };

        store.deleteExpiredItems();
        disk.drain();

        QCOMPARE(panel.noticeText(), Localized::tooLateToChange(u"big.iso"_s));
        QVERIFY(store.items().isEmpty());
        QCOMPARE(f->trash.trashed.size(), 1);
    }

    void dropWithoutFilesIsAcceptedAndAddsNothing()
    {
        EphemoraPanelView panel(*f->store);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl(u"https://example.org/"_s)});
        drop(panel.dropZone(), mime);
        delete mime;
        QVERIFY(f->store->items().isEmpty());
    }

    // Another program's drag, as it wrote its list.
    void dropReadsTheUriListAsWritten()
    {
        QMimeData mime;
        mime.setData(u"text/uri-list"_s, "file://localhost/tmp/a%20b\r\nfile://server/tmp/c\r\n"
                                         "file:///tmp/d%2Fe\r\nfile:///tmp/f\r\n"_ba);
        QCOMPARE(DropZoneView::localPaths(&mime), (QStringList{u"/tmp/a b"_s, u"/tmp/f"_s}));
    }

    void dropUsesTheFileTypeRules()
    {
        f->changeSettings([](EphemoraSettings& s) {
            s.fileTypeRules = {EphemoraFileTypeRule::newRule()};
            s.fileTypeRules[0].extensionsCSV = u".pdf"_s;
            s.fileTypeRules[0].lifespanMinutes = 7;
        });
        EphemoraPanelView panel(*f->store);
        panel.addDroppedPath(f->makeFile(u"b.pdf"_s));
        QCOMPARE(f->store->items().at(0).expiresAt, f->clock.now() + 7min);
    }

    void chosenPathsGoInOneCall()
    {
        EphemoraPanelView panel(*f->store);
        QSignalSpy additions(&f->store->list(), &ItemList::rowsInserted);
        panel.addChosenPaths({f->makeFile(u"a.txt"_s), f->makeFolder(u"dir"_s)});
        panel.addChosenPaths({});
        QCOMPARE(additions.size(), 1);
        QCOMPARE(f->store->items().size(), 2);
    }

    void dialogsSayWhatTheyDo_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("folder");
        QTest::newRow("en") << false << u"Add Files"_s << u"Add Folder"_s;
        QTest::newRow("it") << true << u"Aggiungi file"_s << u"Aggiungi cartella"_s;
    }
    void dialogsSayWhatTheyDo()
    {
        QFETCH(bool, italian);
        QFETCH(QString, files);
        QFETCH(QString, folder);
        LanguageScope language(italian);
        EphemoraPanelView panel(*f->store);
        const QPointer<QFileDialog> filesDialog = panel.chooseFiles();
        QCOMPARE(filesDialog->windowTitle(), files);
        QCOMPARE(filesDialog->fileMode(), QFileDialog::ExistingFiles);
        filesDialog->reject();
        const QPointer<QFileDialog> folderDialog = panel.chooseFolder();
        QCOMPARE(folderDialog->windowTitle(), folder);
        QCOMPARE(folderDialog->fileMode(), QFileDialog::Directory);
        folderDialog->reject();
        QTRY_VERIFY(filesDialog.isNull() && folderDialog.isNull());
    }

    // With rows to show, the drop zone gives them its room; empty, it is large again.
    void dropZoneShrinksOnceTheListHasRows()
    {
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const int large = panel.dropZone()->height();
        QVERIFY(large >= DropZoneView::minimumHeight);
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s)}, 30, false);
        QTRY_VERIFY(panel.dropZone()->height() <= large - 40);
        QVERIFY(panel.dropZone()->height() >= DropZoneView::compactMinimumHeight);
        QCOMPARE(panel.dropZone()->title(), Localized::dropFiles());
        f->store->removeFromList(f->store->items().at(0));
        QTRY_COMPARE(panel.dropZone()->height(), large);
    }

    void dropZoneShowsTheDefaultExpiry()
    {
        EphemoraPanelView panel(*f->store);
        f->changeSettings([](EphemoraSettings& s) { s.defaultExpirationMinutes = 1500; });
        QCOMPARE(panel.dropZone()->caption(), u"Default expiry: 1d 1h"_s);
        QCOMPARE(panel.dropZone()->title(), Localized::dropFiles());
    }

    void clockRunsOnlyWhileShown()
    {
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s)}, 30, false);
        EphemoraPanelView panel(*f->store);
        QVERIFY(!panel.isClockRunning());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.isClockRunning());
        FileRowView* row = panel.listView()->rowView(0);
        QVERIFY(row != nullptr);
        QCOMPARE(row->remainingText(), u"30min left"_s);
        f->clock.advance(12min);
        QTRY_COMPARE_WITH_TIMEOUT(row->remainingText(), u"18min left"_s, 3000);
        panel.hide();
        QVERIFY(!panel.isClockRunning());
    }

    void showingAppliesTheTheme()
    {
        f->changeSettings([](EphemoraSettings& s) { s.theme = EphemoraTheme::Dark; });
        EphemoraPanelView panel(*f->store);
        f->theme.applied.clear();
        panel.show();
        QCOMPARE(f->theme.applied, QList<EphemoraTheme>{EphemoraTheme::Dark});
    }

    void onlyRowsInSightExist()
    {
        QStringList paths;
        for (int i = 0; i < 600; ++i) {
            paths.append(f->makeFile(u"f%1.txt"_s.arg(i)));
        }
        f->store->admission().addFiles(paths, 30, false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto rows = panel.findChildren<FileRowView*>();
        QVERIFY2(rows.size() < 20, qPrintable(QString::number(rows.size())));
        ItemListView* list = panel.listView();
        QCOMPARE(list->firstVisibleRow(), 0);
        QCOMPARE(list->rowView(0)->item().displayName, u"f0.txt"_s);
        // Scrolled to the end, the same few rows show the last items (one more where the end
        // leaves a row cut at the top as well as at the bottom).
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCOMPARE(list->rowView(599)->item().displayName, u"f599.txt"_s);
        QVERIFY(panel.findChildren<FileRowView*>().size() <= rows.size() + 1);
    }

    // Keyboard alone: Tab into the list, arrows between rows, Enter opens, Tab on to the current
    // row's buttons.
    void keyboardReachesEveryRow()
    {
        f->store->admission().addFiles(
            {f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s), f->makeFile(u"c.txt"_s)}, 30, false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        ItemListView* list = panel.listView();

        panel.dropZone()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(panel.dropZone(), Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->rowView(0)->showsFocus());

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(!list->rowView(0)->showsFocus());
        QVERIFY(list->rowView(1)->showsFocus());
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 2);
        QTest::keyClick(list, Qt::Key_Down); // stays on the last row
        QCOMPARE(list->currentRow(), 2);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f->desktop.opened, QStringList{f->work(u"a.txt"_s)});

        // Only the current row's buttons are in the Tab order, in their order on screen.
        for (int row = 1; row < 3; ++row) {
            for (auto button : {FileRowView::TimerButton, FileRowView::DeleteButton}) {
                QCOMPARE(list->rowView(row)->button(button)->focusPolicy(), Qt::NoFocus);
            }
        }
        FileRowView* current = list->rowView(0);
        for (auto button : {FileRowView::TimerButton, FileRowView::LockButton,
                            FileRowView::RemoveButton, FileRowView::DeleteButton}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), current->button(button));
        }
        // Space presses the focused button: remove the first item from the list.
        QTest::keyClick(current->button(FileRowView::RemoveButton), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(current->button(FileRowView::RemoveButton), Qt::Key_Space);
        QCOMPARE(f->store->items().size(), 2);
        // The focus stays in the list, on the row that took its place.
        QVERIFY(list->hasFocus() || list->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->rowView(0)->item().displayName, u"b.txt"_s);
    }

    // Tab and Shift+Tab into a long list bring the current row into sight, wherever the list
    // was scrolled to, and so does the focus on a button of a row cut by the edge.
    void tabIntoTheListShowsTheCurrentRow_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<int>("scrolledTo"); // -1: to the end
        QTest::newRow("Tab, the row scrolled away") << false << -1;
        QTest::newRow("Shift+Tab, the row scrolled away") << true << -1;
        QTest::newRow("Shift+Tab onto the buttons of a cut row") << true << 30;
    }
    void tabIntoTheListShowsTheCurrentRow()
    {
        QFETCH(bool, backwards);
        QFETCH(int, scrolledTo);
        for (int i = 0; i < 15; ++i) {
            f->store->admission().addFiles({f->makeFile(u"f%1.txt"_s.arg(i))}, 30, false);
        }
        EphemoraPanelView panel(*f->store);
        panel.resize(EphemoraPanelView::contentSize);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        ItemListView* list = panel.listView();
        list->setCurrentRow(0);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(scrolledTo < 0 ? bar->maximum() : scrolledTo);
        QVERIFY(bar->value() > 0);

        QWidget* from = backwards ? static_cast<QWidget*>(panel.recoveryButton())
                                  : static_cast<QWidget*>(panel.dropZone());
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == list || list->isAncestorOf(focused));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(bar->value(), 0);
        FileRowView* row = list->rowView(0);
        QVERIFY(row);
        QVERIFY(row->showsButtons());
        if (focused != list) {
            // Still on the button the focus came to, of the row now in sight.
            QVERIFY(row->isAncestorOf(focused));
        }
    }

    void arrowsOnARowButtonMoveBetweenRows()
    {
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        ItemListView* list = panel.listView();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Tab);
        RowIconButton* timer = list->rowView(0)->button(FileRowView::TimerButton);
        QCOMPARE(QApplication::focusWidget(), timer);
        QTest::keyClick(timer, Qt::Key_Right); // along the row's buttons
        QCOMPARE(QApplication::focusWidget(), list->rowView(0)->button(FileRowView::LockButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // to the next row
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->hasFocus());
        QVERIFY(list->rowView(1)->showsFocus());
    }

    void aPanelOpenedWithTheMouseShowsNoRing()
    {
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s)}, 30, false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        // Qt focuses the first control of a window it activates; only the keyboard shows it.
        QVERIFY(!panel.window()->testAttribute(Qt::WA_KeyboardFocusChange));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(panel.window()->testAttribute(Qt::WA_KeyboardFocusChange));
    }

    void menuKeyOpensTheRowsMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuKeyOpensTheRowsMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        ItemListView* list = panel.listView();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts.append(action->text());
        }
        QVERIFY2(texts.contains(u"Delete now"_s), qPrintable(texts.join(u", "_s)));
        // It is the current row's menu: locking from it locks b.txt.
        for (QAction* action : menu->actions()) {
            if (action->text() == u"Lock"_s) {
                action->trigger();
            }
        }
        menu->close();
        QVERIFY(f->store->items().at(1).locked);
        QVERIFY(!f->store->items().at(0).locked);
    }

    void aClickMakesARowCurrentWithoutTheRing()
    {
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ItemListView* list = panel.listView();
        FileRowView* second = list->rowView(1);
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, second->height() / 2));
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(!second->showsFocus());
        QTest::keyClick(list, Qt::Key_Up); // the keyboard takes over: now it shows
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->rowView(0)->showsFocus());
    }

    void newItemsAreScrolledIntoViewAndMarked()
    {
        QStringList paths;
        for (int i = 0; i < 60; ++i) {
            paths.append(f->makeFile(u"f%1.txt"_s.arg(i)));
        }
        f->store->admission().addFiles(paths, 30, false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ItemListView* list = panel.listView();
        QCOMPARE(list->firstVisibleRow(), 0);
        QVERIFY(!list->isMarked(0)); // what was there before is not new

        // As the hot key or a second launch would add it, while the panel is open.
        f->store->admission().addFiles({f->makeFile(u"new.txt"_s)}, 30, false);
        FileRowView* added = list->rowView(60);
        QVERIFY2(added, "the new row is not in sight");
        QCOMPARE(added->item().displayName, u"new.txt"_s);
        QVERIFY(added->isMarked());
        QVERIFY(!list->rowView(59)->isMarked());
        QTRY_VERIFY_WITH_TIMEOUT(!added->isMarked(), ItemListView::markMs + 3000);
    }

    void theFirstItemOfAnEmptyListIsMarkedToo()
    {
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.isShowingEmptyText());
        f->store->admission().addFiles({f->makeFile(u"first.txt"_s)}, 30, false);
        QVERIFY(panel.listView()->rowView(0));
        QVERIFY(panel.listView()->rowView(0)->isMarked());
    }

    void rowsFollowChangesInSight()
    {
        f->store->admission().addFiles({f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s)}, 30,
                                       false);
        EphemoraPanelView panel(*f->store);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        f->store->toggleLock(f->store->items().at(1));
        QCOMPARE(panel.listView()->rowView(1)->remainingText(), u"locked"_s);
        f->store->removeFromList(f->store->items().at(0));
        QCOMPARE(panel.listView()->rowView(0)->item().displayName, u"b.txt"_s);
        QCOMPARE(panel.listView()->visibleRowCount(), 1);
    }
};

QTEST_MAIN(TestPanelView)
#include "tst_panelview.moc"
