// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/HotKeyManager.h"

#include "platform/shortcut/KGlobalAccelShortcut.h"
#include "platform/shortcut/PortalGlobalShortcut.h"
#include "platform/shortcut/UnavailableGlobalShortcut.h"
#include "platform/shortcut/X11GlobalShortcut.h"
#include "platform/x11/X11Keyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

HotKeyManager::HotKeyManager(Handler handler, QObject* parent)
    : HotKeyManager(backendForSession(std::move(handler)), parent)
{
}

HotKeyManager::HotKeyManager(std::unique_ptr<GlobalShortcut> backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
}

HotKeyManager::~HotKeyManager() = default;

void HotKeyManager::registerHotKey()
{
    if (m_registered) {
        return;
    }
    m_registered = true;
    m_backend->take();
}

void HotKeyManager::unregisterHotKey()
{
    if (!m_registered) {
        return;
    }
    m_registered = false;
    m_backend->release();
}

std::unique_ptr<GlobalShortcut> HotKeyManager::backendForSession(Handler handler)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb"_s) {
        if (xcb_connection_t* connection = X11Keyboard::qtConnection()) {
            return std::make_unique<X11GlobalShortcut>(connection, keyPosition, std::move(handler));
        }
    }
    if (platform.startsWith(u"wayland"_s)) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
        if (names && names->isServiceRegistered(QLatin1String(KGlobalAccelShortcut::service))) {
            return std::make_unique<KGlobalAccelShortcut>(bus, std::move(handler));
        }
        if (names) {
            // Whether the portal offers global shortcuts shows when the key is taken.
            return std::make_unique<PortalGlobalShortcut>(bus, std::move(handler));
        }
        return std::make_unique<UnavailableGlobalShortcut>(u"no session bus"_s);
    }
    return std::make_unique<UnavailableGlobalShortcut>(u"no global shortcut on the \""_s +
                                                       platform + u"\" platform"_s);
}
