// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "TimestampPrinting.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/panel/RecoveryListView.h"
#include "ui/panel/RecoveryRowView.h"
#include "ui/panel/RecoveryView.h"
#include "ui/panel/UndoBar.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/RowIconButton.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cerrno>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestUndoBar : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<EphemoraPanelView> panel;

    // The panel on screen with files a.txt, b.txt, c.txt on the list, the middle one locked.
    QStringList openPanelWithItems()
    {
        const QStringList paths{f->makeFile(u"a.txt"_s), f->makeFile(u"b.txt"_s),
                                f->makeFile(u"c.txt"_s)};
        f->store->admission().addFiles(paths, 30, false);
        f->store->toggleLock(f->store->items().at(1));
        panel = std::make_unique<EphemoraPanelView>(*f->store);
        panel->show();
        panel->activateWindow();
        if (!QTest::qWaitForWindowActive(panel.get())) {
            qFatal("the panel did not show");
        }
        return paths;
    }

    UndoBar* bar() const { return panel->undoBar(); }
    FileRowView* row(int index) const { return panel->listView()->rowView(index); }

    static UndoAction action(UndoAction::Kind kind, const QString& name)
    {
        UndoAction result;
        result.kind = kind;
        result.item.displayName = name;
        return result;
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
        panel.reset();
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void offerText_data()
    {
        using Kind = UndoAction::Kind;
        QTest::addColumn<QList<UndoAction>>("actions");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("removed") << QList{action(Kind::Removal, u"a.txt"_s)} << false
                                 << u"“a.txt” removed from the list"_s;
        QTest::newRow("to Recovery") << QList{action(Kind::DeletionToRecovery, u"a.txt"_s)} << false
                                     << u"“a.txt” moved to Recovery"_s;
        QTest::newRow("to the Trash, italian") << QList{action(Kind::DeletionToTrash, u"a.txt"_s)}
                                               << true << u"«a.txt» spostato nel Cestino"_s;
        QTest::newRow("two removed")
            << QList{action(Kind::Removal, u"a"_s), action(Kind::Removal, u"b"_s)} << false
            << u"2 items removed from the list"_s;
        QTest::newRow("two to Recovery, italian") << QList{action(Kind::DeletionToRecovery, u"a"_s),
                                                           action(Kind::DeletionToRecovery, u"b"_s)}
                                                  << true << u"2 elementi spostati in Recupero"_s;
        QTest::newRow("mixed") << QList{action(Kind::Removal, u"a"_s),
                                        action(Kind::DeletionToTrash, u"b"_s),
                                        action(Kind::DeletionToTrash, u"c"_s)}
                               << false << u"3 items removed"_s;
    }
    void offerText()
    {
        QFETCH(QList<UndoAction>, actions);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        QCOMPARE(UndoBar::offerText(actions), expected);
    }

    // Undoing a removal puts the item back as it was: same place, id, expiry and lock.
    void undoARemoval()
    {
        openPanelWithItems();
        QVERIFY(!bar()->isVisible());
        const EphemoraItem removed = f->store->items().at(1);
        row(1)->button(FileRowView::RemoveButton)->click();
        QCOMPARE(f->store->items().size(), 2);
        QVERIFY(bar()->isVisible());
        QCOMPARE(bar()->text(), u"“b.txt” removed from the list"_s);
        QVERIFY(bar()->timer().isActive());
        QCOMPARE(bar()->timer().intervalAsDuration(),
                 std::chrono::milliseconds(UndoBar::offerTime));

        f->clock.advance(3min); // the expiry stays where it was
        bar()->undoButton()->click();
        QVERIFY(!bar()->isVisible());
        QCOMPARE(f->store->items().size(), 3);
        QCOMPARE(f->store->items().at(1), removed);
        QCOMPARE(row(1)->item(), removed);
    }

    void undoADeleteNow_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("from Recovery") << false;
        QTest::newRow("from the Trash") << true;
    }
    void undoADeleteNow()
    {
        QFETCH(bool, toTrash);
        f->changeSettings([&](EphemoraSettings& s) {
            s.useRecoveryWindow = !toTrash;
            s.useTrash = true;
        });
        const QStringList paths = openPanelWithItems();
        const EphemoraItem deleted = f->store->items().at(0);
        row(0)->button(FileRowView::DeleteButton)->click();
        QVERIFY(!QFile::exists(paths.at(0)));
        QCOMPARE(bar()->text(),
                 toTrash ? u"“a.txt” moved to the Trash"_s : u"“a.txt” moved to Recovery"_s);
        QCOMPARE(f->store->recovery().records().size(), toTrash ? 0 : 1);
        // Ctrl+Z does what the bar's button does.
        QTest::keyClick(panel->listView(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(QFile::exists(paths.at(0)));
        QCOMPARE(f->store->items().size(), 3);
        QCOMPARE(f->store->items().at(0), deleted);
        QVERIFY(f->store->recovery().records().isEmpty());
        QCOMPARE(f->trash.restored.size(), toTrash ? 1 : 0);
        QVERIFY(!bar()->isVisible());
    }

    // What comes while the bar is up joins it; Undo takes it all back, each item to its place.
    void severalTakenBackTogether()
    {
        openPanelWithItems();
        const QList<EphemoraItem> before = f->store->items();
        row(0)->button(FileRowView::RemoveButton)->click();
        row(1)->button(FileRowView::DeleteButton)->click(); // c.txt
        QCOMPARE(bar()->text(), u"2 items removed"_s);
        QCOMPARE(f->store->items().size(), 1);
        bar()->undo();
        QCOMPARE(f->store->items(), before);
    }

    void aLongNameLeavesTheButtonItsRoom()
    {
        const QString name = QString(200, u'n') + u".txt"_s;
        f->store->admission().addFiles({f->makeFile(name)}, 30, false);
        panel = std::make_unique<EphemoraPanelView>(*f->store);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        row(0)->button(FileRowView::RemoveButton)->click();
        QCOMPARE(bar()->text(), u"“"_s + name + u"” removed from the list"_s);
        QCoreApplication::processEvents(); // the layouts take the shown bar
        const QRect button(bar()->undoButton()->mapTo(panel.get(), QPoint(0, 0)),
                           bar()->undoButton()->size());
        QVERIFY(panel->rect().contains(button));
        QCOMPARE(bar()->undoButton()->size(), bar()->undoButton()->sizeHint());
        // The name gives way in its middle: what happened to the item stays readable.
        auto* label = bar()->findChild<ElidedLabel*>();
        QVERIFY(label);
        QVERIFY2(label->elidedText().endsWith(u".txt” removed from the list"_s),
                 qPrintable(label->elidedText()));
        QVERIFY(label->elidedText().size() < bar()->text().size());
    }

    // The keyboard reaches the bar: Tab goes on to Undo from the current row's buttons.
    void theKeyboardReachesUndo()
    {
        openPanelWithItems();
        row(0)->button(FileRowView::RemoveButton)->click();
        panel->listView()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), bar()->undoButton());
        QTest::keyClick(bar()->undoButton(), Qt::Key_Space);
        QCOMPARE(f->store->items().size(), 3);
    }

    void theBarGoesByItself()
    {
        openPanelWithItems();
        bar()->setOfferTime(20ms);
        row(0)->button(FileRowView::RemoveButton)->click();
        QVERIFY(bar()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!bar()->isVisible(), 5000);
        QVERIFY(!bar()->isOffering());
        // Gone, it gives nothing back.
        QTest::keyClick(panel->listView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->store->items().size(), 2);
    }

    // Under the pointer or with the focus on Undo, the bar does not go: a late click on Undo
    // still lands on Undo.
    void theBarStaysWhileHeld_data()
    {
        QTest::addColumn<bool>("byFocus");
        QTest::newRow("hovered") << false;
        QTest::newRow("focused") << true;
    }
    void theBarStaysWhileHeld()
    {
        QFETCH(bool, byFocus);
        openPanelWithItems();
        bar()->setOfferTime(20ms);
        row(0)->button(FileRowView::RemoveButton)->click();
        if (byFocus) {
            bar()->undoButton()->setFocus(Qt::TabFocusReason);
        } else {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(bar(), &enter);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!bar()->timer().isActive(), 5000);
        QVERIFY(bar()->isVisible());
        QVERIFY(bar()->isOffering());
        if (byFocus) {
            panel->listView()->setFocus(Qt::TabFocusReason);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(bar(), &leave);
        }
        // Let go, it takes its time again.
        QTRY_VERIFY(bar()->timer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!bar()->isVisible(), 5000);
    }

    // The bar's coming and going move no row: what lay under the pointer stays there.
    void theBarMovesNoRow()
    {
        openPanelWithItems();
        QCoreApplication::processEvents();
        const QRect list(panel->listView()->mapTo(panel.get(), QPoint(0, 0)),
                         panel->listView()->size());
        row(0)->button(FileRowView::RemoveButton)->click();
        QCoreApplication::processEvents();
        QVERIFY(bar()->isVisible());
        QCOMPARE(
            QRect(panel->listView()->mapTo(panel.get(), QPoint(0, 0)), panel->listView()->size()),
            list);
        const QRect barRect(bar()->mapTo(panel.get(), QPoint(0, 0)), bar()->size());
        QVERIFY(!barRect.intersects(list));
        bar()->dismiss();
        QCoreApplication::processEvents();
        QCOMPARE(
            QRect(panel->listView()->mapTo(panel.get(), QPoint(0, 0)), panel->listView()->size()),
            list);
    }

    // Only what is done while the panel is open is offered; closing the panel ends the offer.
    void onlyWhileThePanelIsOpen()
    {
        openPanelWithItems();
        row(0)->button(FileRowView::RemoveButton)->click();
        panel->hide();
        QVERIFY(!bar()->isOffering());
        f->store->removeFromList(f->store->items().at(0)); // as the command line would
        panel->show();
        QVERIFY(!bar()->isVisible());
        QCOMPARE(f->store->items().size(), 1);
    }

    // Its file restored from the Recovery view meanwhile, a deletion cannot be undone: the bar
    // says so.
    void anUndoThatFailsSaysWhy_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << false
                                 << u"Could not bring back “a.txt”: it is no longer there"_s;
        QTest::newRow("Italian") << true << u"Impossibile riportare «a.txt»: non c'è più"_s;
    }
    void anUndoThatFailsSaysWhy()
    {
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        openPanelWithItems();
        row(0)->button(FileRowView::DeleteButton)->click();
        panel->showRecovery();
        QVERIFY(bar()->isOffering()); // the bar stays with the page
        panel->recoveryView()
            ->listView()
            ->rowView(0)
            ->button(RecoveryRowView::RestoreButton)
            ->click();
        panel->showList();
        bar()->undo();
        QVERIFY(bar()->isVisible());
        QVERIFY(!bar()->isOffering());
        QVERIFY(!bar()->undoButton()->isVisible());
        QCOMPARE(bar()->text(), expected);
        QCOMPARE(f->store->items().size(), 2);
    }
};

QTEST_MAIN(TestUndoBar)
#include "tst_undobar.moc"
