// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QObject>
#include <QString>

// Delivers expiry warnings and reports a click on one of them.
class NotificationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks the desktop for permission to show alerts with sound; the answer is not used.
    virtual void requestAuthorization() = 0;
    // Shows the warning that the item expires in the given number of minutes.
    virtual void sendWarning(const EphemoraItem& item, qint64 minutes) = 0;

signals:
    // The user clicked the warning about the item with this id.
    void warningActivated(const QString& itemId);
};
