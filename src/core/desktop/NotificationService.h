// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

// A button, or the click on the body: the action whose key is defaultAction.
struct NotificationAction {
    QString key;
    QString label;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// One notification as the engine composes it. The body is plain text; the service makes it
// safe for whatever markup the desktop reads.
struct Notification {
    // Ours, never the desktop's: a later notification with the same key replaces this one.
    QString key;
    QString title;
    QString body;
    QList<NotificationAction> actions;
};

// Delivers notifications that stay until the user acts, and reports what becomes of them.
class NotificationService : public QObject {
    Q_OBJECT
public:
    // The action the desktop invokes for a click on the notification itself.
    static constexpr auto defaultAction = "default";

    // What a click on the body of a notification does on the desktop.
    enum class BodyClick {
        Unknown,
        InvokesDefault,
        // Only a middle click invokes the default action; a left click dismisses.
        MiddleClickInvokesDefault,
        Dismisses,
    };
    Q_ENUM(BodyClick)

    using QObject::QObject;

    // Asks the desktop for permission to notify (and what it can show); the answer is not used.
    virtual void requestAuthorization() = 0;
    // Shows the notification, or replaces the one still shown under the same key. Answered
    // by delivered(), never from inside this call.
    virtual void show(const Notification& notification) = 0;
    // Takes the notification off the screen, also when it is still on its way there.
    virtual void close(const QString& key) = 0;

    // Whether the desktop shows buttons for actions at all.
    virtual bool offersActions() const { return true; }
    // Some desktops show the default action as a button and make a click on the body only
    // dismiss the notification.
    virtual bool showsDefaultActionAsButton() const { return false; }
    virtual BodyClick bodyClick() const { return BodyClick::InvokesDefault; }
    // Whether the three above are known: false while the service is still finding out who
    // shows notifications, and what they show. serverKnown() follows.
    virtual bool knowsServer() const { return true; }

signals:
    // Whether the desktop took the notification; false when there is no one to show it.
    void delivered(const QString& key, bool shown);
    // The user chose an action (defaultAction for a click on the body).
    void actionInvoked(const QString& key, const QString& actionKey);
    // Gone from the screen without an action of ours: dismissed or expired.
    void closed(const QString& key);
    // Gone with the notification server that showed it, unseen or not: nobody acted on it.
    void lost(const QString& key);
    // What the desktop shows is known now: a server has come up or taken over and said what it
    // shows, or at start there is none to ask. What no server has may be shown now.
    void serverKnown();
};
