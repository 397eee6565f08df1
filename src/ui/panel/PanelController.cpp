// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/PanelController.h"

#include "core/engine/EphemoraStore.h"
#include "core/text/Localized.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/PanelPlacement.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/preferences/PreferencesView.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QScreen* screenFor(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

Qt::WindowFlags flagsFor(PanelController::Presentation presentation)
{
    if (presentation == PanelController::Presentation::Popup) {
        return Qt::Tool | Qt::FramelessWindowHint;
    }
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::WindowMinimizeButtonHint;
}

} // namespace

PanelController::PanelController(EphemoraStore& store, PreferencesServices services,
                                 QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_services(services)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_monotonic = [timer] { return timer->elapsed(); };
    m_platformName = QGuiApplication::platformName();
}

PanelController::~PanelController()
{
    delete m_panelWindow;
    delete m_preferencesWindow;
}

qint64 PanelController::now() const
{
    return m_monotonic();
}

bool PanelController::isPanelShown() const
{
    return m_panelWindow && m_panelWindow->isVisible();
}

void PanelController::ensurePanel()
{
    if (m_panelWindow) {
        return;
    }
    auto* window = new QWidget(nullptr, flagsFor(m_presentation));
    window->setWindowTitle(u"Ephemora"_s);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panelView = new EphemoraPanelView(m_store, window);
    layout->addWidget(m_panelView);
    window->setFixedSize(EphemoraPanelView::contentSize);
    connect(m_panelView, &EphemoraPanelView::preferencesRequested, this,
            &PanelController::showPreferences);
    connect(m_panelView, &EphemoraPanelView::addFileManagerSelectionRequested, this,
            &PanelController::addFileManagerSelectionRequested);
    connect(m_panelView, &EphemoraPanelView::openDataFolderRequested, this,
            &PanelController::openDataFolderRequested);
    connect(m_panelView, &EphemoraPanelView::quitRequested, this, &PanelController::quitRequested);
    // Escape closes the panel, whether or not it is kept open otherwise.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, [this] {
        closePanel();
        emit panelClosedByUser();
    });
    window->installEventFilter(this);
    m_panelWindow = window;
    m_builtPresentation = m_presentation;
    m_panelView->setDrawsEdge(m_presentation == Presentation::Popup);
}

void PanelController::applyPresentation()
{
    if (m_builtPresentation == m_presentation) {
        return;
    }
    // Only ever changed while hidden; a hidden widget takes new flags without flicker.
    m_panelWindow->setWindowFlags(flagsFor(m_presentation));
    m_panelWindow->setFixedSize(EphemoraPanelView::contentSize);
    m_builtPresentation = m_presentation;
    m_panelView->setDrawsEdge(m_presentation == Presentation::Popup);
}

void PanelController::toggle(const QRect& iconGeometry, const QPoint& pointer)
{
    if (isPanelShown()) {
        closePanel();
        return;
    }
    if (m_autoClosedAt && now() - *m_autoClosedAt < reopenGuardMs) {
        // The click that took the focus away is the one arriving here.
        m_autoClosedAt.reset();
        return;
    }
    show(iconGeometry, pointer);
}

void PanelController::show(const QRect& iconGeometry, const QPoint& pointer)
{
    ensurePanel();
    if (!isPanelShown()) {
        applyPresentation();
        // Like the setting itself, a change takes effect the next time the panel opens.
        m_transient = !m_store.settings().keepPanelOpen;
        if (m_presentation == Presentation::Popup) {
            place(iconGeometry, pointer);
        } else if (!m_windowPlaced) {
            // Centred once; afterwards where the user left it.
            const QRect area = screenFor(pointer)->availableGeometry();
            m_panelWindow->move(area.center() - m_panelWindow->rect().center());
            m_windowPlaced = true;
        }
        m_autoClosedAt.reset();
        if (m_preparer && m_presentation == Presentation::Popup) {
            m_preparer(m_panelWindow);
        }
        m_panelWindow->show();
    } else if (remapsToComeForward(m_platformName, true, ownsActiveWindow(), hasOpenDialog())) {
        remap();
    }
    m_panelWindow->raise();
    m_panelWindow->activateWindow();
}

bool PanelController::remapsToComeForward(const QString& platformName, bool shown, bool active,
                                          bool dialogOpen)
{
    // Hiding the panel would take its open dialogs with it.
    if (!shown || active || dialogOpen) {
        return false;
    }
    return platformName.startsWith(u"wayland"_s);
}

void PanelController::remap()
{
    m_panelView->setKeptThroughHiding(true);
    m_panelWindow->hide();
    if (m_preparer && m_presentation == Presentation::Popup) {
        m_preparer(m_panelWindow);
    }
    m_panelWindow->show();
    m_panelView->setKeptThroughHiding(false);
}

void PanelController::place(const QRect& iconGeometry, const QPoint& pointer)
{
    // Trays sit on the primary screen's panel, as a rule.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect corner =
        primary ? PanelPlacement::trayCorner(primary->geometry(), primary->availableGeometry(),
                                             QGuiApplication::layoutDirection())
                : QRect();
    const QRect anchor = PanelPlacement::anchor(iconGeometry, corner, pointer);
    QScreen* screen = screenFor(anchor.center());
    m_panelWindow->move(PanelPlacement::topLeft(EphemoraPanelView::contentSize, anchor,
                                                screen->geometry(), screen->availableGeometry()));
}

void PanelController::closePanel()
{
    if (!isPanelShown()) {
        return;
    }
    m_panelWindow->hide();
}

bool PanelController::hasOpenDialog() const
{
    const QList<QWidget*> children = m_panelWindow->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* child) {
        return child->isWindow() && child->isVisible();
    });
}

bool PanelController::ownsActiveWindow() const
{
    if (QApplication::activePopupWidget()) {
        return true;
    }
    for (QWidget* window = QApplication::activeWindow(); window; window = window->parentWidget()) {
        if (window == m_panelWindow) {
            return true;
        }
    }
    return false;
}

void PanelController::closeIfFocusLeft()
{
    if (!isPanelShown() || !m_transient || m_presentation != Presentation::Popup) {
        return;
    }
    if (ownsActiveWindow()) {
        return;
    }
    m_autoClosedAt = now();
    closePanel();
}

bool PanelController::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog of the panel (the time editor, a file dialog) belongs to it: no taskbar entry of
    // its own. Polished children are about to be shown, and a window is mapped after that.
    if (watched == m_panelWindow && event->type() == QEvent::ChildPolished && m_preparer) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && child->isWindow()) {
            m_preparer(child);
        }
    }
    if (watched == m_panelWindow && event->type() == QEvent::Close) {
        // The window manager's close button (or Alt+F4): hidden like any closing, and told.
        QTimer::singleShot(0, this, [this] {
            if (!isPanelShown()) {
                emit panelClosedByUser();
            }
        });
    }
    if (watched == m_panelWindow && event->type() == QEvent::WindowDeactivate && m_transient &&
        m_presentation == Presentation::Popup) {
        // The window taking the focus is known only once this event is through: a dialog or
        // menu of the panel's own keeps it open.
        QTimer::singleShot(0, this, &PanelController::closeIfFocusLeft);
    }
    return QObject::eventFilter(watched, event);
}

void PanelController::setPresentation(Presentation presentation)
{
    m_presentation = presentation;
    if (m_preferencesView) {
        m_preferencesView->generalPage()->setPanelIsWindow(presentation == Presentation::Window);
    }
}

void PanelController::showPreferences()
{
    if (!m_preferencesWindow) {
        auto* window =
            new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                     Qt::WindowMinimizeButtonHint);
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // Named with the program: the desktop's window list shows many a "Preferences".
        window->setWindowTitle(tr("Ephemora Preferences"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_preferencesView = new PreferencesView(m_store, m_services, window);
        m_preferencesView->generalPage()->setPanelIsWindow(m_presentation == Presentation::Window);
        layout->addWidget(m_preferencesView);
        window->setFixedSize(PreferencesView::contentSize);
        // Closed like other preferences windows: Escape or Ctrl+W (every change is saved).
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(keys, window);
            connect(shortcut, &QShortcut::activated, window, &QWidget::close);
        }
        QScreen* screen = screenFor(QCursor::pos());
        const QRect area = screen->availableGeometry();
        window->move(area.center() - window->rect().center());
        m_preferencesWindow = window;
    }
    m_store.settingsStore().applyCurrentTheme();
    m_preferencesWindow->show();
    m_preferencesWindow->raise();
    m_preferencesWindow->activateWindow();
}
