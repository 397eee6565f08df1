// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QMetaObject>

// Used where the desktop offers no notification service: nothing is ever shown, and every
// notification is reported as not delivered, so that nothing counts as warned.
class NullNotificationService final : public NotificationService {
    Q_OBJECT
public:
    using NotificationService::NotificationService;

    void requestAuthorization() override {}
    void show(const Notification& notification) override
    {
        QMetaObject::invokeMethod(
            this, [this, key = notification.key] { emit delivered(key, false); },
            Qt::QueuedConnection);
    }
    void close(const QString&) override {}
};
