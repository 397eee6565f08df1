// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/HotKeyManager.h"

#include "core/base/Log.h"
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

HotKeyStatus::Backend HotKeyManager::fallbackFor(const SessionFacts& session)
{
    // Only a real X server hands keys to a grab; under Xwayland the compositor keeps them.
    const bool grabWorks =
        session.platform == u"xcb"_s && !session.waylandSession && session.x11Connection;
    if (grabWorks && backendFor(session) == Backend::KdeGlobalShortcuts) {
        return Backend::X11Grab;
    }
    return Backend::None;
}

HotKeyManager::HotKeyManager(Handler handler, QObject* parent)
    : HotKeyManager(currentSession(), std::move(handler), parent)
{
}

HotKeyManager::HotKeyManager(const SessionFacts& session, Handler handler, QObject* parent)
    : HotKeyManager(makeBackend(session, handler),
                    fallbackFor(session) == Backend::None
                        ? nullptr
                        : makeBackend(fallbackFor(session), session, handler),
                    parent)
{
    if (runsThroughXwayland(session)) {
        m_xwaylandNote =
            u"Ephemora runs through Xwayland on a Wayland desktop, where a key grab of its own "
            u"gets no keys; the desktop's shortcut service is asked instead (Qt's Wayland "
            u"platform plugin, Debian's qt6-wayland, lets the program run natively)"_s;
    }
}

HotKeyManager::HotKeyManager(std::unique_ptr<GlobalShortcut> backend,
                             std::unique_ptr<GlobalShortcut> fallback, QObject* parent)
    : HotKeyStatus(parent)
    , m_backend(std::move(backend))
    , m_fallback(std::move(fallback))
{
    watch(*m_backend);
}

HotKeyManager::~HotKeyManager()
{
    m_backend->setStatusHandler({});
}

void HotKeyManager::watch(GlobalShortcut& backend)
{
    backend.setStatusHandler([this](GlobalShortcut::Status) {
        if (fallbackDue()) {
            // Not from inside the failed backend's own call: it is destroyed by the switch.
            if (!m_switchQueued) {
                m_switchQueued = true;
                QMetaObject::invokeMethod(this, &HotKeyManager::switchToFallback,
                                          Qt::QueuedConnection);
            }
            return;
        }
        emit changed();
    });
}

bool HotKeyManager::fallbackDue() const
{
    return m_fallback && m_registered && m_backend->status() == GlobalShortcut::Status::Unavailable;
}

void HotKeyManager::switchToFallback()
{
    m_switchQueued = false;
    if (!fallbackDue()) {
        return;
    }
    Log::write(u"Ephemora takes the hot key with a key grab of its own instead"_s);
    m_backend->setStatusHandler({});
    m_backend->release();
    m_backend = std::move(m_fallback);
    watch(*m_backend);
    m_backend->take();
    emit changed();
}

HotKeyStatus::State HotKeyManager::state() const
{
    if (fallbackDue()) {
        return State::Pending;
    }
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

HotKeyStatus::Refusal HotKeyManager::refusal() const
{
    return state() == State::Unavailable ? m_backend->refusal() : Refusal::None;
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
    return makeBackend(backendFor(session), session, std::move(handler));
}

std::unique_ptr<GlobalShortcut>
HotKeyManager::makeBackend(Backend backend, const SessionFacts& session, Handler handler)
{
    switch (backend) {
    case Backend::KdeGlobalShortcuts:
        return std::make_unique<KGlobalAccelShortcut>(QDBusConnection::sessionBus(),
                                                      std::move(handler));
    case Backend::X11Grab:
        return std::make_unique<X11GlobalShortcut>(X11Keyboard::qtConnection(), keyPosition,
                                                   std::move(handler));
    case Backend::Portal:
        return std::make_unique<PortalGlobalShortcut>(PortalGlobalShortcut::ownConnection(),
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
