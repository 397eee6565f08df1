// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileIdentity.h"
#include "core/model/Timestamp.h"

#include <QString>
#include <QUuid>

#include <optional>

// A file or folder held in the Recovery folder until purgeAfter.
struct EphemoraRecoveryItem {
    QUuid id;
    QString originalPath;
    QString recoveryPath;
    QString displayName;
    Timestamp deletedAt{};
    Timestamp purgeAfter{};
    // Which entry was at originalPath when the move was planned: written ahead with the record,
    // so that after a crash before the move the entry can be told from a newer file there.
    // None in records of older versions, and once the move is done.
    std::optional<FileIdentity> plannedEntry;

    friend bool operator==(const EphemoraRecoveryItem&, const EphemoraRecoveryItem&) = default;
};
