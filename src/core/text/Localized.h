// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The texts that several places show or that name a concept of the program, in English and
// Italian. Every call picks the language again, so a view that redraws follows a language change.
namespace Localized {

// Italian exactly when the system locale's language is Italian; anything else is English.
bool isItalian();
// The same rule for a given locale: a locale without a language (the C locale) gives false.
bool isItalian(const QLocale& locale);

// Forces the language regardless of the system locale; std::nullopt returns to the system
// locale. Meant for tests and for previews of the views; the program itself never calls it.
void setLanguageOverride(std::optional<bool> italian);

// A text that only one view shows, written there as an English/Italian pair.
QString pick(const char16_t* english, const char16_t* italian);

QString openEphemora();
QString preferences();
QString addFinderSelection();
QString openDataFolder();
QString quit();
QString notificationTitle();
// The printf-style format: "%@" for the display name, then "%d" for the minutes.
QString notificationBody();
QString dropFiles();
QString defaultExpiry();
QString filesPresent();
QString filePresent();
QString nothingHere();
QString pauseAll();
QString recovery();
QString useRecovery();
QString retention();
QString fileTypeRules();
QString autoCleanFolders();

// Said where a path is refused because it is (or holds) the program's own data folder.
QString ownDataRefused();

QString daysShort();
QString hoursShort();
QString minutesShort();
QString durationDays();
QString durationHours();
QString durationMinutes();

// notificationBody() filled in with the name and the number of minutes. The name is inserted
// as it stands, even when it contains "%d" or "%@" itself.
QString warningBody(const QString& displayName, qint64 minutes);

// Expiry warnings that say the real time left. minutes is the time left rounded up to whole
// minutes; names are inserted as they stand.
QString warningTimeLeft(const QString& displayName, qint64 minutes);
// A warning about several items: how many, when the first goes, and the names given (the
// others only counted).
QString warningGroupBody(qsizetype count, qint64 firstMinutes, const QStringList& names);
// What a click on the body of a warning does.
QString warningClickToKeep();
QString warningClickToOpen();
// The warnings' buttons.
QString keepAction();
QString keepAndOpenAction();
QString snoozeAction();
QString keepAllAction();

} // namespace Localized
