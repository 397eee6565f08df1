// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

// Used where the desktop offers no notification service: warnings go nowhere.
class NullNotificationService final : public NotificationService {
    Q_OBJECT
public:
    using NotificationService::NotificationService;

    void requestAuthorization() override {}
    void sendWarning(const EphemoraItem&, qint64) override {}
};
