// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QString>
#include <QUuid>

// A file or folder held in the Recovery folder until purgeAfter.
struct EphemoraRecoveryItem {
    QUuid id;
    QString originalPath;
    QString recoveryPath;
    QString displayName;
    Timestamp deletedAt{};
    Timestamp purgeAfter{};

    friend bool operator==(const EphemoraRecoveryItem&, const EphemoraRecoveryItem&) = default;
};
