// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class OrgFreedesktopNotificationsInterface;
class QDBusServiceWatcher;

// Notifications through the desktop's notification server (org.freedesktop.Notifications).
// Nothing here waits for the server: every call is asynchronous, and each notification is
// reported as delivered once the server has answered with its id, or as not delivered when no
// server took it. The server is known by its unique name, asked once and then followed through
// the bus's NameOwnerChanged. Our keys are mapped to the server's ids; signals from anyone but
// the server, or about notifications we did not send, are ignored.
class FreedesktopNotificationService final : public NotificationService, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr auto serviceName = "org.freedesktop.Notifications";
    static constexpr auto objectPath = "/org/freedesktop/Notifications";
    // Asks the server to keep the notification until the user acts on it.
    static constexpr int neverExpires = 0;

    explicit FreedesktopNotificationService(
        const QDBusConnection& connection = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);
    ~FreedesktopNotificationService() override;

    // The freedesktop protocol has no permission step; this only asks the server what it can
    // show and who it is. It never starts a server: only show() may.
    void requestAuthorization() override;
    void show(const Notification& notification) override;
    void close(const QString& key) override;

    bool offersActions() const override { return m_actions; }
    bool showsDefaultActionAsButton() const override { return m_habits.defaultAsButton; }
    BodyClick bodyClick() const override { return m_habits.bodyClick; }
    bool knowsServer() const override { return m_known; }

private slots:
    // Delivered by QtDBus from any sender; the sender is checked inside.
    void handleActionInvoked(uint id, const QString& actionKey);
    void handleNotificationClosed(uint id, uint reason);

private:
    struct Habits {
        bool defaultAsButton = false;
        BodyClick bodyClick = BodyClick::Unknown;
    };

    // How the servers we know treat a click on the body and the default action, by the name
    // and vendor they give.
    static Habits habitsOf(const QString& name, const QString& vendor);
    bool sentByServer() const;
    // Whether the answer to a Notify sent at that generation came from the owner now known.
    bool takenByOwner(bool ownerKnown, quint64 generation);
    void setOwner(const QString& owner);
    void dropNotifications();
    void fetchOwner();
    void probeServer();
    void closeOnServer(uint id);
    void answerLater(const QString& key, bool shown);
    void forget(uint id);

    QDBusConnection m_connection;
    OrgFreedesktopNotificationsInterface* m_proxy = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr;
    // The unique bus name of the server that currently owns the service name; empty when none.
    QString m_owner;
    // Bumped whenever the owner changes, so that answers meant for an earlier owner are dropped.
    quint64 m_ownerGeneration = 0;
    // Until the server says otherwise: it reads markup (so names are escaped) and shows actions.
    bool m_bodyMarkup = true;
    bool m_actions = true;
    Habits m_habits;
    int m_probesWaiting = 0;
    // Neither the owner lookup nor the questions to a new owner are waiting for an answer.
    bool m_known = false;
    QHash<uint, QString> m_keyById; // the server's id of each notification still shown
    QHash<QString, uint> m_idByKey;
    // How many calls for each key are still waiting for the server's answer.
    QHash<QString, int> m_waiting;
    // Keys closed while their notification was still on its way.
    QSet<QString> m_closeOnArrival;
};
