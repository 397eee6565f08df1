// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>
#include <string_view>

enum class EphemoraTheme { System, Dark, Light };

namespace Themes {
// In the order every picker offers them.
inline constexpr std::array all{EphemoraTheme::System, EphemoraTheme::Dark, EphemoraTheme::Light};
// The stored text: "system", "dark", "light".
const char* storedText(EphemoraTheme theme);
std::optional<EphemoraTheme> fromStoredText(std::string_view text);
} // namespace Themes

namespace Lifespans {
inline constexpr qint64 minMinutes = 1;
inline constexpr qint64 maxMinutes = 525600; // 365 days
} // namespace Lifespans

// Gives files with certain extensions their own lifespan.
struct EphemoraFileTypeRule {
    QUuid id;
    QString extensionsCSV;
    qint64 lifespanMinutes = 120;
    bool enabled = true;

    // A rule as the "add" button makes it: a fresh id and the defaults above.
    static EphemoraFileTypeRule newRule();

    // ".pdf"-style entries in the order typed; duplicates stay.
    QStringList extensions() const;
    // Whether a file at this path falls under the rule (its last extension, any case).
    bool matches(const QString& path) const;

    friend bool operator==(const EphemoraFileTypeRule&, const EphemoraFileTypeRule&) = default;
};

// A watched folder whose new files are put on a countdown by the scan.
struct EphemoraAutoCleanFolderRule {
    QUuid id;
    QString folderPath;
    qint64 lifespanMinutes = 10080; // 7 days
    bool enabled = true;
    bool includeExistingFiles = false;
    bool applyFileTypeRules = true;
    Timestamp createdAt{};
    Timestamp lastScanAt = Timestamps::farPast(); // kept as stored, never used

    static EphemoraAutoCleanFolderRule newRule(const QString& folderPath, Timestamp now);

    friend bool operator==(const EphemoraAutoCleanFolderRule&,
                           const EphemoraAutoCleanFolderRule&) = default;
};

// Every user setting.
struct EphemoraSettings {
    qint64 defaultExpirationMinutes = 120;
    bool useTrash = true;
    bool keepPanelOpen = true;
    bool pauseAllCountdowns = false;
    bool enableExpiryNotifications = true;
    qint64 notifyBeforeMinutes = 5;
    bool useRecoveryWindow = true;
    qint64 recoveryRetentionHours = 24;
    EphemoraTheme theme = EphemoraTheme::System;
    QList<EphemoraFileTypeRule> fileTypeRules;
    QList<EphemoraAutoCleanFolderRule> autoCleanFolders;

    // The default record with its three file-type rules. Built once per run, so the rules keep
    // their ids for the whole run.
    static EphemoraSettings defaults();

    // A copy with every number clamped into its range; nothing else changes.
    static EphemoraSettings sanitize(EphemoraSettings settings);

    friend bool operator==(const EphemoraSettings&, const EphemoraSettings&) = default;
};
