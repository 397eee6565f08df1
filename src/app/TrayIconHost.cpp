// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/TrayIconHost.h"

#include "platform/dbus/StatusNotifierHostWatcher.h"
#include "ui/shell/StatusMenu.h"
#include "ui/style/StatusIconImage.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

TrayIconHost::TrayIconHost(QObject* parent)
    : QObject(parent)
{
    buildMenu();
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(fallbackDelay);
    connect(&m_fallback, &QTimer::timeout, this, &TrayIconHost::onFallbackTimeout);
}

TrayIconHost::~TrayIconHost()
{
    delete m_icon;
    delete m_menu;
}

void TrayIconHost::buildMenu()
{
    auto* menu = new StatusMenu;
    connect(menu, &StatusMenu::openPanelRequested, this, &TrayIconHost::openPanelRequested);
    connect(menu, &StatusMenu::preferencesRequested, this, &TrayIconHost::preferencesRequested);
    connect(menu, &StatusMenu::addFinderSelectionRequested, this,
            &TrayIconHost::addFinderSelectionRequested);
    connect(menu, &StatusMenu::openDataFolderRequested, this,
            &TrayIconHost::openDataFolderRequested);
    connect(menu, &StatusMenu::quitRequested, this, &TrayIconHost::quitRequested);
    m_menu = menu;
}

void TrayIconHost::start()
{
    if (m_watcher) {
        return;
    }
    m_watcher = new StatusNotifierHostWatcher(QDBusConnection::sessionBus(), this);
    connect(m_watcher, &StatusNotifierHostWatcher::hostRegisteredChanged, this,
            [this](bool registered) {
                if (registered && !m_icon) {
                    m_fallback.stop();
                    m_viaStatusNotifier = true;
                    createIcon();
                }
            });
    m_watcher->start();
    // On Wayland there is no X11 tray to fall back to; the watcher keeps listening.
    m_fallback.start();
}

bool TrayIconHost::isWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

void TrayIconHost::onFallbackTimeout()
{
    if (m_icon) {
        return;
    }
    if (isWayland()) {
        emit noTrayFound();
        return;
    }
    // From here on Qt stays with the X11 tray for this process.
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    createIcon();
    if (!available) {
        emit noTrayFound();
    }
}

void TrayIconHost::createIcon()
{
    QIcon image = StatusIconImage::forTray(m_viaStatusNotifier);
    m_icon = new QSystemTrayIcon(this);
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
                                                    qgetenv("XDG_CURRENT_DESKTOP")));
        painter.drawText(letter.rect(), Qt::AlignCenter, u"C"_s);
        painter.end();
        image = QIcon(letter);
    }
    image.setIsMask(true);
    m_icon->setIcon(image);
    m_icon->setToolTip(u"Ephemora"_s);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    emit activated();
                }
            });
    m_icon->show();
}

bool TrayIconHost::isShownInTray() const
{
    if (!m_icon) {
        return false;
    }
    if (m_viaStatusNotifier) {
        return m_watcher && m_watcher->isHostRegistered();
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QRect TrayIconHost::iconGeometry() const
{
    return m_icon ? m_icon->geometry() : QRect();
}
