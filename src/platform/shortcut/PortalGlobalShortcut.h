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
// is found out when the key is taken, and logged once.
class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    static constexpr auto service = "org.freedesktop.portal.Desktop";
    static constexpr auto path = "/org/freedesktop/portal/desktop";
    static constexpr auto interfaceName = "org.freedesktop.portal.GlobalShortcuts";
    static constexpr auto shortcutId = "add-selection";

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
    void fail(const QString& reason);
    void closeSession();

    QDBusConnection m_connection;
    bool m_taken = false;
    bool m_reported = false;
    quint64 m_generation = 0;
    quint64 m_tokenCounter = 0;
    QString m_session;
    QString m_pendingRequest;
    const char* m_pendingSlot = nullptr;
};
