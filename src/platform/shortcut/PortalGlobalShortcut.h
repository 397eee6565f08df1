// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shortcut/GlobalShortcut.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

// Super+Shift+Y through the desktop portal's GlobalShortcuts interface, for Wayland desktops
// that offer it. The portal asks the user to confirm the key (or choose another) once; the key
// it reports is the one that fires. Every call is asynchronous; a portal without the interface
// is found out when the key is taken, and logged once. The program's app id is registered with
// the portal first, where the portal has a host registry: GNOME refuses a caller it cannot name.
class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    static constexpr auto service = "org.freedesktop.portal.Desktop";
    static constexpr auto path = "/org/freedesktop/portal/desktop";
    static constexpr auto interfaceName = "org.freedesktop.portal.GlobalShortcuts";
    static constexpr auto shortcutId = "add-selection";
    static constexpr auto registryInterface = "org.freedesktop.host.portal.Registry";

    // A connection to the session bus of the key's own. The portal ties an app id to the first
    // call it sees from a connection, so the registration must come before any other portal
    // call on it, and Qt's platform theme reads the portal's settings on the shared one.
    static QDBusConnection ownConnection();

    PortalGlobalShortcut(const QDBusConnection& connection, Handler handler,
                         QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    void take() override;
    void release() override;
    Backend backend() const override { return Backend::Portal; }

private slots:
    void handleSessionCreated(uint response, const QVariantMap& results);
    void handleBound(uint response, const QVariantMap& results);
    void handleActivated(const QDBusObjectPath& session, const QString& shortcut,
                         qulonglong timestamp, const QVariantMap& options);

private:
    // Calls a portal method whose answer comes as a Response signal on a request object.
    void request(const QString& method, QVariantList arguments, const char* responseSlot);
    QString requestPath(const QString& token) const;
    void createSession();
    void fail(const QString& reason, Refusal refusal = Refusal::None);
    // What the portal's answer means when it is not a success.
    void refuse(uint response, const QString& what);
    void closeSession();

    QDBusConnection m_connection;
    bool m_taken = false;
    bool m_reported = false;
    bool m_registryAsked = false;
    // Why the registration failed, where it did for a reason other than an older portal.
    QString m_registrationError;
    quint64 m_generation = 0;
    quint64 m_tokenCounter = 0;
    QString m_session;
    QString m_pendingRequest;
    const char* m_pendingSlot = nullptr;
};
