// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/HotKeyManager.h"

#include "core/desktop/Log.h"
#include "platform/shortcut/KGlobalAccelShortcut.h"
#include "platform/shortcut/PortalGlobalShortcut.h"
#include "platform/shortcut/UnavailableGlobalShortcut.h"
#include "platform/shortcut/X11GlobalShortcut.h"
#include "platform/x11/X11Keyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isKdeSession()
{
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("KDE");
}

} // namespace

HotKeyManager::SessionFacts HotKeyManager::currentSession()
{
    SessionFacts facts;
    facts.platform = QGuiApplication::platformName();
    facts.waylandSession =
        qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
    facts.x11Connection = X11Keyboard::qtConnection() != nullptr;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    facts.sessionBus = names != nullptr;
    if (names) {
        const QString service = QLatin1String(KGlobalAccelShortcut::service);
        // Plasma starts the service on demand; elsewhere an installed copy stays unused, as the
        // user would have no settings in which to change its key.
        facts.kdeGlobalShortcuts =
            names->isServiceRegistered(service) ||
            (isKdeSession() && names->activatableServiceNames().value().contains(service));
    }
    return facts;
}

bool HotKeyManager::runsThroughXwayland(const SessionFacts& session)
{
    return session.platform == u"xcb"_s && session.waylandSession;
}

HotKeyStatus::Backend HotKeyManager::backendFor(const SessionFacts& session)
{
    const bool x11 = session.platform == u"xcb"_s;
    const bool wayland = session.platform.startsWith(u"wayland"_s);
    if (!x11 && !wayland) {
        return Backend::None;
    }
    if (session.sessionBus && session.kdeGlobalShortcuts) {
        return Backend::KdeGlobalShortcuts;
    }
    if (x11 && !session.waylandSession && session.x11Connection) {
        return Backend::X11Grab;
    }
    if (session.sessionBus) {
        // Whether the portal offers global shortcuts shows when the key is taken.
        return Backend::Portal;
    }
    return Backend::None;
}

HotKeyManager::HotKeyManager(Handler handler, QObject* parent)
    : HotKeyManager(currentSession(), std::move(handler), parent)
{
}

HotKeyManager::HotKeyManager(const SessionFacts& session, Handler handler, QObject* parent)
    : HotKeyManager(makeBackend(session, std::move(handler)), parent)
{
    if (runsThroughXwayland(session)) {
        m_xwaylandNote =
            u"Ephemora runs through Xwayland on a Wayland desktop, where a key grab of its own "
            u"gets no keys; the desktop's shortcut service is asked instead (Qt's Wayland "
            u"platform plugin, Debian's qt6-wayland, lets the program run natively)"_s;
    }
}

HotKeyManager::HotKeyManager(std::unique_ptr<GlobalShortcut> backend, QObject* parent)
    : HotKeyStatus(parent)
    , m_backend(std::move(backend))
{
    m_backend->setStatusHandler([this](GlobalShortcut::Status) { emit changed(); });
}

HotKeyManager::~HotKeyManager()
{
    m_backend->setStatusHandler({});
}

HotKeyStatus::State HotKeyManager::state() const
{
    switch (m_backend->status()) {
    case GlobalShortcut::Status::Taken:
        return State::Taken;
    case GlobalShortcut::Status::Unavailable:
        return State::Unavailable;
    case GlobalShortcut::Status::Released:
    case GlobalShortcut::Status::Asking:
        break;
    }
    return State::Pending;
}

void HotKeyManager::registerHotKey()
{
    if (m_registered) {
        return;
    }
    m_registered = true;
    if (!m_xwaylandNote.isEmpty() && !m_xwaylandNoted) {
        m_xwaylandNoted = true;
        Log::write(m_xwaylandNote);
    }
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

std::unique_ptr<GlobalShortcut> HotKeyManager::makeBackend(const SessionFacts& session,
                                                           Handler handler)
{
    switch (backendFor(session)) {
    case Backend::KdeGlobalShortcuts:
        return std::make_unique<KGlobalAccelShortcut>(QDBusConnection::sessionBus(),
                                                      std::move(handler));
    case Backend::X11Grab:
        return std::make_unique<X11GlobalShortcut>(X11Keyboard::qtConnection(), keyPosition,
                                                   std::move(handler));
    case Backend::Portal:
        return std::make_unique<PortalGlobalShortcut>(QDBusConnection::sessionBus(),
                                                      std::move(handler));
    case Backend::None:
        break;
    }
    if (session.platform == u"xcb"_s || session.platform.startsWith(u"wayland"_s)) {
        return std::make_unique<UnavailableGlobalShortcut>(
            runsThroughXwayland(session)
                ? u"no session bus, and under Xwayland a key grab of our own gets no keys"_s
                : u"no session bus"_s);
    }
    return std::make_unique<UnavailableGlobalShortcut>(u"no global shortcut on the \""_s +
                                                       session.platform + u"\" platform"_s);
}
