// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QList>

class FakeNotificationService final : public NotificationService {
public:
    struct Warning {
        QString itemId;
        QString displayName;
        qint64 minutes = 0;
    };

    void requestAuthorization() override { ++authorizationRequests; }
    void sendWarning(const EphemoraItem& item, qint64 minutes) override
    {
        sent.append({item.id, item.displayName, minutes});
    }

    int authorizationRequests = 0;
    QList<Warning> sent;
};
