// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QString>

class OrgFreedesktopNotificationsInterface;
class QDBusServiceWatcher;

// Expiry warnings through the desktop's notification server (org.freedesktop.Notifications).
// Nothing here waits for the server: every call is asynchronous, and without a server a warning
// simply goes nowhere. A click on one of our warnings is reported with its item's id; signals
// from anyone but the server, or about notifications we did not send, are ignored.
class FreedesktopNotificationService final : public NotificationService, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr auto serviceName = "org.freedesktop.Notifications";
    static constexpr auto objectPath = "/org/freedesktop/Notifications";

    explicit FreedesktopNotificationService(
        const QDBusConnection& connection = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);
    ~FreedesktopNotificationService() override;

    // The freedesktop protocol has no permission step; this only asks the server what it can
    // show, which also starts a server that is launched on demand.
    void requestAuthorization() override;
    void sendWarning(const EphemoraItem& item, qint64 minutes) override;

    // The name a warning about the item goes by.
    static QString warningIdentifier(const QString& itemId);

private slots:
    // Delivered by QtDBus from any sender; the sender is checked inside.
    void handleActionInvoked(uint id, const QString& actionKey);
    void handleNotificationClosed(uint id, uint reason);

private:
    struct Warning {
        QString identifier;
        QString itemId;
    };

    bool sentByServer() const;
    void setOwner(const QString& owner);
    void fetchOwner();
    void fetchCapabilities();
    void forget(uint id);

    QDBusConnection m_connection;
    OrgFreedesktopNotificationsInterface* m_proxy = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr;
    // The unique bus name of the server that currently owns the service name; empty when none.
    QString m_owner;
    // Bumped whenever the owner changes, so that answers meant for an earlier owner are dropped.
    quint64 m_ownerGeneration = 0;
    // Most servers take markup in the body; until the server says otherwise the name is escaped.
    bool m_bodyMarkup = true;
    QHash<uint, Warning> m_warnings; // by the server's notification id
    QHash<QString, uint> m_idByItem; // the warning still out for an item
};
