// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/TrayIconHost.h"

#include "app/ApplicationInfo.h"
#include "core/base/Log.h"
#include "platform/dbus/StatusNotifierHostWatcher.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/x11/X11SystemTray.h"
#include "platform/x11/X11WindowHints.h"
#include "ui/shell/StatusMenu.h"
#include "ui/style/StatusIconImage.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace {

// The icon as the tray shows it: by name for a StatusNotifierItem host, which recolours it to
// its panel, else drawn with the contrast of the desktop's own icons.
QIcon statusIcon(bool viaStatusNotifier, bool failing, const StatusIconImage::Backdrop& backdrop)
{
    if (failing) {
        // Drawn, not by name: a tray would recolour the mark with the glyph.
        const QIcon drawn = StatusIconImage::forTray(false, backdrop);
        if (!drawn.isNull()) {
            return StatusIconImage::withFailureMark(drawn);
        }
    }
    QIcon image = StatusIconImage::forTray(viaStatusNotifier, backdrop);
    if (image.isNull()) {
        // Without the artwork: the letter "C", drawn, as a tray shows only images.
        QPixmap letter(22, 22);
        letter.fill(Qt::transparent);
        QPainter painter(&letter);
        QFont font = painter.font();
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(StatusIconImage::glyphColour(QGuiApplication::palette(),
                                                    qgetenv("XDG_CURRENT_DESKTOP"), backdrop));
        painter.drawText(letter.rect(), Qt::AlignCenter, u"C"_s);
        painter.end();
        image = QIcon(letter);
    }
    image.setIsMask(true);
    return image;
}

// Qt's icon has one line of text: the title goes first.
QString fullToolTip(const QString& text)
{
    return text.isEmpty() ? u"Ephemora"_s : u"Ephemora\n"_s + text;
}

} // namespace

TrayIconHost::TrayIconHost(QObject* parent)
    : QObject(parent)
{
    buildMenu();
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(fallbackDelay);
    connect(&m_fallback, &QTimer::timeout, this, &TrayIconHost::onFallbackTimeout);
    m_listing.setSingleShot(true);
    m_listing.setInterval(listingDelay);
    connect(&m_listing, &QTimer::timeout, this, &TrayIconHost::onListingTimeout);
    m_barLook.setSingleShot(true);
    m_barLook.setInterval(barLookDelay);
    connect(&m_barLook, &QTimer::timeout, this, &TrayIconHost::lookAtTheBar);
    // A change of theme changes the colour the drawn icon needs.
    qApp->installEventFilter(this);
}

bool TrayIconHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        refreshIcon();
        // A new theme may be the panel's too.
        m_barLooks = 0;
        m_barLook.start();
    }
    return QObject::eventFilter(watched, event);
}

void TrayIconHost::refreshIcon()
{
    if (m_icon) {
        m_icon->setIcon(statusIcon(m_viaStatusNotifier, m_failing, m_backdrop));
    }
    if (m_ownItem) {
        m_ownItem->setIcon(statusIcon(true, m_failing, m_backdrop));
    }
}

void TrayIconHost::lookAtTheBar()
{
    // Only an X11 tray says where the icon is, and only there can the screen be read.
    if (!m_icon || m_viaStatusNotifier || isWayland()) {
        return;
    }
    // A tray that came up after the icon was made tells its colours only now.
    const std::optional<QColor> foreground =
        X11SystemTray::iconForeground(X11WindowHints::qtConnection());
    const QRect place = m_icon->geometry();
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!place.isValid() || place.isEmpty() || !screen) {
        // Not embedded yet.
        if (++m_barLooks < maxBarLooks) {
            m_barLook.start();
        }
        return;
    }
    const QPoint corner = place.topLeft() - screen->geometry().topLeft();
    const std::optional<QColor> bar = StatusIconImage::barColour(
        screen->grabWindow(0, corner.x(), corner.y(), place.width(), place.height()).toImage());
    if (bar == m_backdrop.bar && foreground == m_backdrop.trayForeground) {
        return;
    }
    if (bar) {
        Log::write(u"The tray's bar behind the icon is %1"_s.arg(bar->name()));
    }
    m_backdrop.bar = bar;
    m_backdrop.trayForeground = foreground;
    refreshIcon();
    // Once more: a tray may paint its bar a moment after it embeds the icon.
    if (++m_barLooks < maxBarLooks) {
        m_barLook.start();
    }
}

TrayIconHost::~TrayIconHost()
{
    delete m_icon;
    delete m_ownItem;
    delete m_menu;
}

void TrayIconHost::buildMenu()
{
    auto* menu = new StatusMenu;
    connect(menu, &StatusMenu::openPanelRequested, this, &TrayIconHost::openPanelRequested);
    connect(menu, &StatusMenu::preferencesRequested, this, &TrayIconHost::preferencesRequested);
    connect(menu, &StatusMenu::addFileManagerSelectionRequested, this,
            &TrayIconHost::addFileManagerSelectionRequested);
    connect(menu, &StatusMenu::openDataFolderRequested, this,
            &TrayIconHost::openDataFolderRequested);
    connect(menu, &StatusMenu::recoveryRequested, this, &TrayIconHost::recoveryRequested);
    connect(menu, &StatusMenu::quitRequested, this, &TrayIconHost::quitRequested);
    // The menu opens from a click on the icon: the pointer is on it. Under Wayland the program
    // does not know where the pointer is.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!isWayland()) {
            noteClickAt(QCursor::pos());
        }
    });
    m_menu = menu;
}

void TrayIconHost::start()
{
    if (m_watcher) {
        return;
    }
    m_watcher = new StatusNotifierHostWatcher(QDBusConnection::sessionBus(), this);
    connect(m_watcher, &StatusNotifierHostWatcher::hostRegisteredChanged, this,
            &TrayIconHost::onHostRegisteredChanged);
    // Remembers that a host listed the icon, the moment it does.
    connect(m_watcher, &StatusNotifierHostWatcher::registeredItemsChanged, this,
            [this] { isShownInTray(); });
    // swaybar shows the icon as it gets it, whether or not the program knows it runs on sway
    // (started outside sway's environment, it has no SWAYSOCK).
    connect(m_watcher, &StatusNotifierHostWatcher::watcherProgramChanged, this,
            [this](const QString& program) {
                const bool sway = program == u"swaybar"_s || qEnvironmentVariableIsSet("SWAYSOCK");
                if (sway != m_backdrop.sway) {
                    m_backdrop.sway = sway;
                    refreshIcon();
                }
            });
    m_watcher->start();
    // An X11 tray that is up already takes the icon at once; Qt itself still prefers a
    // StatusNotifierItem host that is registered at this moment.
    if (!isWayland() && x11TrayIsUp()) {
        createIcon();
        return;
    }
    // On Wayland there is no X11 tray to fall back to; the watcher keeps listening.
    m_fallback.start();
}

bool TrayIconHost::isWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

bool TrayIconHost::x11TrayIsUp() const
{
    return X11SystemTray::hasManager(X11WindowHints::qtConnection());
}

void TrayIconHost::onHostRegisteredChanged(bool registered)
{
    if (!registered) {
        return;
    }
    m_fallback.stop();
    // The host gets a wait to list the icon; one that refuses it leaves us without a tray.
    m_listing.start();
    if (!m_icon && !m_ownItem) {
        m_viaStatusNotifier = true;
        createIcon();
    } else if (m_icon && !m_viaStatusNotifier && !x11TrayIsUp()) {
        // Qt took the X11 tray for this process and no X11 tray came: this host shows our own.
        delete m_icon;
        m_icon = nullptr;
        createOwnItem();
    } else if (m_icon && !m_viaStatusNotifier) {
        // A panel that came, or came back, embeds the icon on a bar of its own.
        m_barLooks = 0;
        m_barLook.start();
    }
}

void TrayIconHost::onFallbackTimeout()
{
    if (m_icon || m_ownItem) {
        return;
    }
    if (isWayland()) {
        emit noTrayFound();
        return;
    }
    // From here on Qt stays with the X11 tray for this process.
    createIcon();
    if (!x11TrayIsUp()) {
        emit noTrayFound();
    }
}

void TrayIconHost::onListingTimeout()
{
    if ((m_ownItem || (m_icon && m_viaStatusNotifier)) && !isShownInTray()) {
        Log::write(u"Ephemora's tray icon is not shown: the panel's tray did not list it"_s);
        emit noTrayFound();
    }
}

void TrayIconHost::setFailing(bool failing)
{
    if (failing == m_failing) {
        return;
    }
    m_failing = failing;
    refreshIcon();
}

void TrayIconHost::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_icon) {
        m_icon->setToolTip(fullToolTip(text));
    }
    if (m_ownItem) {
        m_ownItem->setToolTipText(text);
    }
}

void TrayIconHost::createIcon()
{
    if (!m_viaStatusNotifier && !isWayland()) {
        m_backdrop.trayForeground = X11SystemTray::iconForeground(X11WindowHints::qtConnection());
        m_barLooks = 0;
        m_barLook.start();
    }
    m_icon = new QSystemTrayIcon(this);
    m_icon->setIcon(statusIcon(m_viaStatusNotifier, m_failing, m_backdrop));
    m_icon->setToolTip(fullToolTip(m_toolTip));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    // Qt does not say where a D-Bus icon was clicked; the pointer is on it.
                    noteClickAt(QCursor::pos());
                    emit activated();
                }
            });
    m_icon->show();
}

void TrayIconHost::createOwnItem()
{
    m_ownItem = new StatusNotifierItem(ApplicationInfo::id(), u"Ephemora"_s,
                                       statusIcon(true, m_failing, m_backdrop),
                                       QDBusConnection::sessionBus(), this);
    // The menu on the bus, for the hosts that draw it themselves.
    m_ownItem->setMenu([menu = m_menu] { return menu->actions(); });
    connect(m_ownItem, &StatusNotifierItem::activated, this, [this](const QPoint& position) {
        // Hosts send the point of the click, or nothing (0, 0).
        if (!position.isNull()) {
            noteClickAt(position);
        }
        emit activated();
    });
    connect(m_ownItem, &StatusNotifierItem::registrationAnswered, m_watcher,
            &StatusNotifierHostWatcher::refreshItems);
    connect(m_ownItem, &StatusNotifierItem::contextMenuRequested, this,
            [this](const QPoint& position) { m_menu->popup(position); });
    m_ownItem->setToolTipText(m_toolTip);
    m_ownItem->start();
}

bool TrayIconHost::isShownInTray() const
{
    bool shown = false;
    if (m_ownItem || (m_icon && m_viaStatusNotifier)) {
        // A host may refuse an item: only one it lists is on screen.
        shown = m_watcher && m_watcher->isHostRegistered() && m_watcher->listsItemOfThisProcess();
    } else if (m_icon) {
        // Qt's X11 icon sits in whatever X11 tray is up.
        shown = x11TrayIsUp();
    }
    m_wasShown = m_wasShown || shown;
    return shown;
}

bool TrayIconHost::wasShownInTray() const
{
    return isShownInTray() || m_wasShown;
}

void TrayIconHost::noteClickAt(const QPoint& point)
{
    m_lastClick = point;
}

QRect TrayIconHost::iconGeometry() const
{
    const QRect told = m_icon ? m_icon->geometry() : QRect();
    if (told.isValid() && !told.isEmpty()) {
        return told;
    }
    if (m_lastClick) {
        // A panel's icon is about this size; the click was on it.
        constexpr int side = 22;
        return {*m_lastClick - QPoint(side / 2, side / 2), QSize(side, side)};
    }
    return {};
}
