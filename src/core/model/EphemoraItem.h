// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QString>

// One file or folder on a countdown.
struct EphemoraItem {
    QString id; // compared as plain text, never parsed
    QString path;
    QString displayName;
    Timestamp addedAt{};
    Timestamp expiresAt{};
    bool locked = false;
    bool fiveMinuteWarningSent = false;

    // A fresh random identity: the canonical upper-case UUID text.
    static QString newId();

    // Derived from the disk or the clock on every call, never stored.
    bool exists() const;
    bool isDirectory() const;
    // The item itself when it is a folder, else the folder that holds it.
    QString folderPath() const;
    double remainingSeconds(Timestamp now) const;
    bool isExpired(Timestamp now) const;

    friend bool operator==(const EphemoraItem&, const EphemoraItem&) = default;
};
