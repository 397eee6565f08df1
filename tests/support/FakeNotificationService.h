// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QList>
#include <QStringList>

// Records what is shown and closed; the test answers for the desktop when it wants to.
class FakeNotificationService final : public NotificationService {
public:
    void requestAuthorization() override { ++authorizationRequests; }
    void show(const Notification& notification) override
    {
        shown.append(notification);
        unanswered.append(notification.key);
    }
    void close(const QString& key) override { closedKeys.append(key); }
    bool offersActions() const override { return actions; }
    bool showsDefaultActionAsButton() const override { return defaultAsButton; }
    BodyClick bodyClick() const override { return click; }
    bool knowsServer() const override { return known; }

    // The desktop's answer to every notification not yet answered.
    void answerAll(bool shownOnScreen = true)
    {
        const QStringList keys = std::exchange(unanswered, {});
        for (const QString& key : keys) {
            emit delivered(key, shownOnScreen);
        }
    }
    void invoke(const QString& key, const QString& actionKey)
    {
        emit actionInvoked(key, actionKey);
    }
    void dismiss(const QString& key) { emit closed(key); }
    // The desktop's notification server went away with everything it showed.
    void loseServer()
    {
        const QStringList onTheirWay = std::exchange(unanswered, {});
        QStringList onScreen;
        for (const Notification& notification : std::as_const(shown)) {
            const QString& key = notification.key;
            if (!closedKeys.contains(key) && !onTheirWay.contains(key) && !onScreen.contains(key)) {
                onScreen.append(key);
            }
        }
        for (const QString& key : std::as_const(onScreen)) {
            emit lost(key);
        }
        for (const QString& key : onTheirWay) {
            emit delivered(key, false);
        }
    }

    const Notification& last() const { return shown.last(); }

    bool actions = true;
    bool defaultAsButton = false;
    BodyClick click = BodyClick::InvokesDefault;
    bool known = true;
    int authorizationRequests = 0;
    QList<Notification> shown;
    QStringList unanswered;
    QStringList closedKeys;
};
