// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeFileManagerActions.h"
#include "FakeStartAtLogin.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "core/text/Localized.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/ItemTimeView.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/PanelPlacement.h"
#include "ui/panel/UndoBar.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/preferences/PreferencesView.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/RowIconButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(PanelPlacement::Edge)
Q_DECLARE_METATYPE(PanelController::Presentation)

namespace {

const QSize panelSize(430, 560);

} // namespace

class TestPanelController : public QObject {
    Q_OBJECT

    // The controller on a store whose settings keep the panel open or not.
    struct Fixture {
        StoreFixture data;
        FakeStartAtLogin startAtLogin;
        FakeFileManagerActions fileManagerActions;
        qint64 now = 1000;
        std::unique_ptr<PanelController> controller;

        explicit Fixture(bool keepPanelOpen)
        {
            data.makeStore();
            data.changeSettings([&](EphemoraSettings& s) { s.keepPanelOpen = keepPanelOpen; });
            controller = std::make_unique<PanelController>(
                *data.store, PreferencesServices{startAtLogin, fileManagerActions});
            controller->setMonotonicClock([this] { return now; });
        }

        void show() { controller->show(QRect(600, 0, 24, 24), QPoint(610, 10)); }
        void toggle() { controller->toggle(QRect(600, 0, 24, 24), QPoint(610, 10)); }
    };

    // Gives the focus to a window of someone else's, as a click elsewhere does.
    static void focusElsewhere(QWidget& other)
    {
        other.setGeometry(0, 300, 100, 100);
        other.show();
        other.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 5000);
    }

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");

        const QRect screen(0, 0, 1280, 800);
        // A tray at the top right: under the icon, pushed left to stay on screen.
        QTest::newRow("top bar, icon at the right end")
            << QRect(1250, 4, 24, 24) << screen << QRect(0, 32, 1280, 768) << QPoint(850, 32);
        // Centred under an icon in the middle of a top bar; the bar is not covered.
        QTest::newRow("top bar, icon in the middle")
            << QRect(628, 4, 24, 24) << screen << QRect(0, 32, 1280, 768) << QPoint(424, 32);
        // A taskbar at the bottom: above the icon, its bottom on the bar's top.
        QTest::newRow("bottom bar")
            << QRect(1200, 770, 24, 24) << screen << QRect(0, 0, 1280, 764) << QPoint(850, 204);
        QTest::newRow("left dock")
            << QRect(4, 400, 24, 24) << screen << QRect(32, 0, 1248, 800) << QPoint(32, 131);
        QTest::newRow("right dock")
            << QRect(1252, 100, 24, 24) << screen << QRect(0, 0, 1248, 800) << QPoint(818, 0);
        // No geometry from the tray: a point at the pointer stands in for the icon.
        QTest::newRow("pointer near the top")
            << QRect(700, 10, 1, 1) << screen << QRect(0, 28, 1280, 772) << QPoint(485, 28);
        // A second screen to the right of the first.
        QTest::newRow("second screen") << QRect(3800, 5, 22, 22) << QRect(1920, 0, 1920, 1080)
                                       << QRect(1920, 30, 1920, 1050) << QPoint(3410, 30);
        // A screen smaller than the panel: its top-left corner stays in view.
        QTest::newRow("screen smaller than the panel")
            << QRect(300, 2, 20, 20) << QRect(0, 0, 400, 500) << QRect(0, 24, 400, 476)
            << QPoint(0, 24);
        // Available area unknown: the whole screen bounds it.
        QTest::newRow("no available area")
            << QRect(1270, 2, 8, 8) << screen << QRect() << QPoint(850, 10);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        const QPoint placed = PanelPlacement::topLeft(panelSize, anchor, screen, available);
        QCOMPARE(placed, topLeft);
        const QRect area = available.isValid() ? available : screen;
        if (area.width() >= panelSize.width() && area.height() >= panelSize.height()) {
            QVERIFY(area.contains(QRect(placed, panelSize)));
        }
    }

    void trayCorner_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("corner");
        const Qt::LayoutDirection ltr = Qt::LeftToRight;
        // XFCE's and MATE's top panel hold the tray, at the right end.
        QTest::newRow("top panel") << QRect(0, 28, 1280, 772) << ltr << QRect(1252, 0, 28, 28);
        // Plasma's and LXQt's bottom panel.
        QTest::newRow("bottom panel") << QRect(0, 0, 1280, 756) << ltr << QRect(1236, 756, 44, 44);
        // A second panel at the bottom (XFCE's launchers): the top one holds the tray.
        QTest::newRow("top and bottom panels")
            << QRect(0, 28, 1280, 724) << ltr << QRect(1252, 0, 28, 28);
        QTest::newRow("right to left")
            << QRect(0, 28, 1280, 772) << Qt::RightToLeft << QRect(0, 0, 28, 28);
        // A vertical panel keeps its tray at the bottom end.
        QTest::newRow("left panel") << QRect(48, 0, 1232, 800) << ltr << QRect(0, 752, 48, 48);
        QTest::newRow("right panel") << QRect(0, 0, 1232, 800) << ltr << QRect(1232, 752, 48, 48);
        // No reserved edge (a panel that hides itself): nothing to go by.
        QTest::newRow("whole screen") << QRect(0, 0, 1280, 800) << ltr << QRect();
        QTest::newRow("unknown") << QRect() << ltr << QRect();
        QTest::newRow("area off the screen") << QRect(1280, 0, 1280, 800) << ltr << QRect();
    }
    void trayCorner()
    {
        QFETCH(QRect, available);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, corner);
        const QRect screen(0, 0, 1280, 800);
        QCOMPARE(PanelPlacement::trayCorner(screen, available, direction), corner);
    }

    void anchorPrefersWhatIsKnown_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("corner");
        QTest::addColumn<QRect>("anchor");
        const QRect icon(600, 0, 24, 24);
        const QRect corner(1252, 0, 28, 28);
        const QRect pointer(700, 400, 1, 1);
        QTest::newRow("the icon's geometry") << icon << corner << icon;
        QTest::newRow("no icon geometry: the tray corner") << QRect() << corner << corner;
        QTest::newRow("empty icon geometry") << QRect(600, 0, 0, 0) << corner << corner;
        QTest::newRow("neither: the pointer") << QRect() << QRect() << pointer;
    }
    void anchorPrefersWhatIsKnown()
    {
        QFETCH(QRect, icon);
        QFETCH(QRect, corner);
        QFETCH(QRect, anchor);
        QCOMPARE(PanelPlacement::anchor(icon, corner, QPoint(700, 400)), anchor);
        // Whichever it is, the panel hangs from it inside the area.
        const QRect screen(0, 0, 1280, 800);
        const QRect available(0, 28, 1280, 772);
        QVERIFY(available.contains(
            QRect(PanelPlacement::topLeft(panelSize, anchor, screen, available), panelSize)));
    }

    void nearestEdge_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<PanelPlacement::Edge>("edge");
        QTest::newRow("top") << QRect(640, 0, 20, 20) << PanelPlacement::Edge::Top;
        QTest::newRow("bottom") << QRect(640, 790, 10, 10) << PanelPlacement::Edge::Bottom;
        QTest::newRow("left") << QRect(0, 400, 10, 10) << PanelPlacement::Edge::Left;
        QTest::newRow("right") << QRect(1270, 400, 10, 10) << PanelPlacement::Edge::Right;
        QTest::newRow("top-left corner, tie to the bar")
            << QRect(0, 0, 10, 10) << PanelPlacement::Edge::Top;
    }
    void nearestEdge()
    {
        QFETCH(QRect, anchor);
        QFETCH(PanelPlacement::Edge, edge);
        QCOMPARE(PanelPlacement::nearestEdge(anchor, QRect(0, 0, 1280, 800)), edge);
    }

    void toggleOpensAndCloses()
    {
        Fixture f(true);
        QVERIFY(!f.controller->panelWindow()); // built on first use
        f.toggle();
        QVERIFY(f.controller->isPanelShown());
        QWidget* window = f.controller->panelWindow();
        QCOMPARE(window->size(), panelSize);
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        // Without a frame, the panel draws its own edge.
        QVERIFY(f.controller->panelView()->drawsEdge());
        EphemoraPanelView* view = f.controller->panelView();
        const int y = view->height() / 2;
        const QColor edge = view->grab().toImage().pixelColor(0, y);
        view->setDrawsEdge(false);
        const QColor without = view->grab().toImage().pixelColor(0, y);
        view->setDrawsEdge(true);
        // Seen against a light window: clearly darker than the panel's own background.
        QVERIFY2(without.lightness() - edge.lightness() >= 40,
                 qPrintable(u"%1 against %2"_s.arg(edge.name(), without.name())));
        f.toggle();
        QVERIFY(!f.controller->isPanelShown());
        f.toggle();
        // The same window and view, with their state, every time.
        QCOMPARE(f.controller->panelWindow(), window);
    }

    void showNeverCloses()
    {
        Fixture f(true);
        f.show();
        f.show();
        QVERIFY(f.controller->isPanelShown());
    }

    void focusLossClosesATransientPanel()
    {
        Fixture f(false);
        f.show();
        QVERIFY(f.controller->isTransient());
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panelWindow()->isActiveWindow(), 5000);
        QWidget other;
        focusElsewhere(other);
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->isPanelShown(), 5000);
    }

    // The click on the icon that took the focus from the panel arrives as a toggle right
    // after the panel closed: it must not open the panel again.
    void theClosingClickDoesNotReopen_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the same click") << qint64(40) << false;
        QTest::newRow("just inside the guard") << PanelController::reopenGuardMs - 1 << false;
        QTest::newRow("a new click") << PanelController::reopenGuardMs << true;
    }
    void theClosingClickDoesNotReopen()
    {
        QFETCH(qint64, later);
        QFETCH(bool, opens);
        Fixture f(false);
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panelWindow()->isActiveWindow(), 5000);
        QWidget other;
        focusElsewhere(other);
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->isPanelShown(), 5000);
        f.now += later;
        f.toggle();
        QCOMPARE(f.controller->isPanelShown(), opens);
        if (!opens) {
            // Only that one click is swallowed.
            f.toggle();
            QVERIFY(f.controller->isPanelShown());
        }
    }

    void keptOpenPanelSurvivesFocusLoss()
    {
        Fixture f(true);
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panelWindow()->isActiveWindow(), 5000);
        QWidget other;
        focusElsewhere(other);
        QCoreApplication::processEvents();
        QVERIFY(f.controller->isPanelShown());
        f.toggle();
        QVERIFY(!f.controller->isPanelShown());
    }

    void settingTakesEffectOnNextOpening()
    {
        Fixture f(true);
        f.show();
        f.data.changeSettings([](EphemoraSettings& s) { s.keepPanelOpen = false; });
        QVERIFY(!f.controller->isTransient());
        QWidget other;
        focusElsewhere(other);
        QCoreApplication::processEvents();
        QVERIFY(f.controller->isPanelShown());

        f.toggle();
        f.toggle();
        QVERIFY(f.controller->isTransient());
    }

    void ordinaryWindowWithoutTray()
    {
        Fixture f(false);
        int prepared = 0;
        f.controller->setWindowPreparer([&](QWidget*) { ++prepared; });
        f.controller->setPresentation(PanelController::Presentation::Window);
        f.show();
        QWidget* window = f.controller->panelWindow();
        QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->size(), panelSize);
        QCOMPARE(prepared, 0); // an ordinary window belongs in the taskbar
        QVERIFY(!f.controller->panelView()->drawsEdge()); // the window manager draws the frame
        // Someone else's window taking the focus leaves an ordinary window alone.
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        QWidget other;
        focusElsewhere(other);
        QCoreApplication::processEvents();
        QVERIFY(f.controller->isPanelShown());

        // The tray turned up: the next opening hangs from it again, prepared before each
        // mapping (window managers forget the hints of a hidden window).
        f.controller->closePanel();
        f.controller->setPresentation(PanelController::Presentation::Popup);
        f.show();
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.controller->panelView()->drawsEdge());
        f.show(); // already shown: not mapped again
        f.controller->closePanel();
        f.show();
        QCOMPARE(prepared, 2);
    }

    void remapsToComeForward_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<bool>("remaps");
        // An X11 window manager honours the raise and the activation.
        QTest::newRow("X11, behind another window") << u"xcb"_s << true << false << false << false;
        QTest::newRow("Wayland, behind another window")
            << u"wayland"_s << true << false << false << true;
        QTest::newRow("Wayland through EGL") << u"wayland-egl"_s << true << false << false << true;
        QTest::newRow("Wayland, already in front")
            << u"wayland"_s << true << true << false << false;
        // A first mapping gets the focus anyway.
        QTest::newRow("Wayland, closed") << u"wayland"_s << false << false << false << false;
        // Hiding the panel would hide its dialog too.
        QTest::newRow("Wayland, a dialog of the panel open")
            << u"wayland"_s << true << false << true << false;
        QTest::newRow("offscreen") << u"offscreen"_s << true << false << false << false;
    }
    void remapsToComeForward()
    {
        QFETCH(QString, platform);
        QFETCH(bool, shown);
        QFETCH(bool, active);
        QFETCH(bool, dialogOpen);
        QFETCH(bool, remaps);
        QCOMPARE(PanelController::remapsToComeForward(platform, shown, active, dialogOpen), remaps);
    }

    // Hidden and shown again to come forward, the panel is not closed: it keeps its page, its
    // Undo bar, its notice and its scroll position, and nothing hears of a closing.
    void remapIsNoClosing_data()
    {
        QTest::addColumn<PanelController::Presentation>("presentation");
        QTest::newRow("under the icon") << PanelController::Presentation::Popup;
        QTest::newRow("as a window") << PanelController::Presentation::Window;
    }
    void remapIsNoClosing()
    {
        QFETCH(PanelController::Presentation, presentation);
        Fixture f(true);
        f.controller->setPlatformName(u"wayland"_s);
        f.controller->setPresentation(presentation);
        QStringList paths;
        for (int i = 0; i < 30; ++i) {
            paths.append(f.data.makeFile(u"file%1.txt"_s.arg(i)));
        }
        f.data.store->admission().addFiles(paths, 30, false);
        f.show();
        QWidget* window = f.controller->panelWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        EphemoraPanelView* view = f.controller->panelView();
        view->listView()->rowView(0)->button(FileRowView::RemoveButton)->click();
        QVERIFY(view->undoBar()->isOffering());
        view->showNotice(u"Click this window"_s, EphemoraPanelView::NoticeLife::Lasting);
        QScrollBar* bar = view->listView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        const QPoint position = window->pos();

        QWidget other;
        focusElsewhere(other);
        QVERIFY(f.controller->isPanelShown());
        QSignalSpy closedByUser(f.controller.get(), &PanelController::panelClosedByUser);
        QSignalSpy visibility(window->windowHandle(), &QWindow::visibleChanged);

        f.show();
        QCOMPARE(visibility.size(), 2); // unmapped, mapped anew
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        QCoreApplication::processEvents();
        QVERIFY(f.controller->isPanelShown());
        QCOMPARE(closedByUser.size(), 0);
        QVERIFY(view->undoBar()->isOffering());
        QVERIFY(view->undoBar()->isVisible());
        QCOMPARE(view->noticeText(), u"Click this window"_s);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(window->size(), panelSize);
        QCOMPARE(window->pos(), position);
        QVERIFY(view->isClockRunning());

        // The Recovery page stays up too.
        view->showRecovery();
        focusElsewhere(other);
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        QVERIFY(view->isShowingRecovery());

        // On X11 the window manager brings it forward as it is.
        f.controller->setPlatformName(u"xcb"_s);
        focusElsewhere(other);
        visibility.clear();
        f.show();
        QCOMPARE(visibility.size(), 0);
    }

    void panelsDialogsHaveNoTaskbarEntry_data()
    {
        QTest::addColumn<PanelController::Presentation>("presentation");
        QTest::newRow("under the icon") << PanelController::Presentation::Popup;
        QTest::newRow("as a window") << PanelController::Presentation::Window;
    }
    void panelsDialogsHaveNoTaskbarEntry()
    {
        QFETCH(PanelController::Presentation, presentation);
        Fixture f(true);
        QList<QWidget*> prepared;
        f.controller->setWindowPreparer([&](QWidget* window) { prepared.append(window); });
        f.controller->setPresentation(presentation);
        f.data.store->admission().addFiles({f.data.makeFile(u"a.txt"_s)}, 30, false);
        f.show();
        prepared.clear();

        FileRowView* row = f.controller->panelView()->listView()->rowView(0);
        QVERIFY(row);
        ItemTimeView* editor = row->showTimeEditor();
        QCOMPARE(prepared, QList<QWidget*>{editor});
        QCOMPARE(editor->parentWidget(), f.controller->panelWindow());
        // The editor's size is fixed: nothing to maximize.
        QCOMPARE(editor->minimumSize(), editor->maximumSize());
        editor->reject();
    }

    void preferencesWindowIsBuiltOnce_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << false << u"Ephemora Preferences"_s;
        QTest::newRow("Italian") << true << u"Preferenze di Ephemora"_s;
    }
    void preferencesWindowIsBuiltOnce()
    {
        QFETCH(bool, italian);
        QFETCH(QString, title);
        LanguageScope language(italian);
        Fixture f(true);
        f.controller->showPreferences();
        QWidget* window = f.controller->preferencesWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), QSize(620, 620));
        QCOMPARE(window->minimumSize(), window->maximumSize()); // not resizable

        window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(f.controller->preferencesWindow(), window); // hidden, not destroyed
        f.controller->showPreferences();
        QCOMPARE(f.controller->preferencesWindow(), window);
        QVERIFY(window->isVisible());
    }

    void keepPanelOpenOnlyForThePopup()
    {
        // A window stays open anyway: the option would promise nothing there.
        Fixture f(true);
        f.controller->setPresentation(PanelController::Presentation::Window);
        f.controller->showPreferences();
        const auto* page = f.controller->preferencesWindow()->findChild<GeneralPreferencesPage*>();
        QVERIFY(page);
        QVERIFY(page->keepPanelOpenRow()->isHidden());
        // The tray came: the panel hangs from it again, and the option is back.
        f.controller->setPresentation(PanelController::Presentation::Popup);
        QVERIFY(!page->keepPanelOpenRow()->isHidden());
        f.controller->setPresentation(PanelController::Presentation::Window);
        QVERIFY(page->keepPanelOpenRow()->isHidden());
    }

    void escapeClosesThePanelEvenWhenKeptOpen_data()
    {
        QTest::addColumn<PanelController::Presentation>("presentation");
        QTest::newRow("under the icon") << PanelController::Presentation::Popup;
        QTest::newRow("as a window") << PanelController::Presentation::Window;
    }
    void escapeClosesThePanelEvenWhenKeptOpen()
    {
        QFETCH(PanelController::Presentation, presentation);
        Fixture f(true);
        f.controller->setPresentation(presentation);
        QSignalSpy closedByUser(f.controller.get(), &PanelController::panelClosedByUser);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.controller->panelWindow()));
        QTest::keyClick(f.controller->panelView(), Qt::Key_Escape);
        QVERIFY(!f.controller->isPanelShown());
        QCOMPARE(closedByUser.size(), 1);

        // The window's own close button says the same.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.controller->panelWindow()));
        f.controller->panelWindow()->close();
        QTRY_COMPARE(closedByUser.size(), 2);
        QVERIFY(!f.controller->isPanelShown());
    }

    void preferencesCloseFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void preferencesCloseFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Fixture f(true);
        f.controller->showPreferences();
        QWidget* window = f.controller->preferencesWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(!window->isVisible());
    }

    void headerMenuAsksForTheStatusMenusCommands()
    {
        Fixture f(true);
        f.show();
        QSignalSpy selection(f.controller.get(),
                             &PanelController::addFileManagerSelectionRequested);
        QSignalSpy dataFolder(f.controller.get(), &PanelController::openDataFolderRequested);
        QSignalSpy quit(f.controller.get(), &PanelController::quitRequested);
        const QList<QSignalSpy*> spies{&selection, &dataFolder, &quit};
        const QStringList entries{u"Add File Manager Selection"_s, u"Open data folder"_s,
                                  u"Quit"_s};
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QMenu* menu = f.controller->panelView()->openMenu();
            QVERIFY(menu->isVisible());
            for (QAction* action : menu->actions()) {
                if (action->text() == entries.at(i)) {
                    action->trigger();
                }
            }
            menu->close();
            QCOMPARE(spies.at(i)->size(), 1);
        }
        QMenu* menu = f.controller->panelView()->openMenu();
        menu->actions().first()->trigger(); // Preferences
        menu->close();
        QVERIFY(f.controller->preferencesWindow() &&
                f.controller->preferencesWindow()->isVisible());
    }

    void panelsButtonOpensPreferences()
    {
        Fixture f(true);
        f.show();
        emit f.controller->panelView()->preferencesRequested();
        QVERIFY(f.controller->preferencesWindow() &&
                f.controller->preferencesWindow()->isVisible());
    }
};

QTEST_MAIN(TestPanelController)
#include "tst_panelcontroller.moc"
