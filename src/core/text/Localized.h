// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The texts that several places show or that name a concept of the program. The English texts
// are the source; other languages come from Qt's translation system (one .ts file a language,
// built into the program), so every call returns the text of the translators installed now.
namespace Localized {

// The language of the texts: the first of the desktop's UI languages (in their order of
// preference) that the program has texts in, else English. A language with a territory falls
// back to the language alone ("it-CH" to "it").
QString chooseLanguage(const QStringList& uiLanguages, const QStringList& available);
// The languages the program has texts in, "en" among them.
QStringList availableLanguages();
// Installs the program's texts, and Qt's own for its dialogs and buttons, in the language chosen
// from the desktop's UI languages (or the override). Needs the application object; call it again
// for a new one.
void installTranslations();
// The language of the texts now, such as "en" or "it".
QString currentLanguage();

// True when the texts are Italian.
bool isItalian();
// The language rule for one locale: Italian exactly when its language is; a locale without a
// language (the C locale) is not.
bool isItalian(const QLocale& locale);

// Forces Italian (true) or English (false) instead of the desktop's languages, and installs the
// translations for it; std::nullopt returns to the desktop's languages. Meant for tests and for
// previews of the views; the program itself never calls it.
void setLanguageOverride(std::optional<bool> italian);

QString openEphemora();
QString preferences();
QString addFileManagerSelection();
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
// Said where a change of an item comes too late: its file is being disposed of at that moment.
QString tooLateToChange(const QString& displayName);
// The hot key or "Add File Manager Selection" found no file list to take.
QString nothingToAddFromSelection();
// On Wayland the clipboard is read once the panel has the focus, which the desktop may not give.
QString clickToAddSelection();
// The same as a desktop notice, where the desktop kept the panel behind another window.
QString clickHiddenWindowToAddSelection();
QString selectionNotRead();
// Preferences' hint where the desktop's shortcut service did not give the hot key: the user said
// no in the desktop's dialogue, the service said no (GNOME's also when its dialogue is
// cancelled), or it bound nothing.
QString hotKeyDeclined();
QString hotKeyRefused();
QString hotKeyNotConfirmed();

QString daysShort();
QString hoursShort();
QString minutesShort();
QString durationDays();
QString durationHours();
QString durationMinutes();

// The warning's body for the name and the number of minutes, in the plural form the count takes
// ("in 1 minute", "in 5 minutes"). The name is inserted as it stands, even when it contains
// "%d", "%n" or "%@" itself.
QString warningBody(const QString& displayName, qint64 minutes);

// Where an item goes when its time is up.
enum class Fate { RecoveryFolder, Trash, DeletedForGood };

// The clock time of a moment, in local time, as the desktop's region writes it ("14:35").
QString clockTime(const QDateTime& at);
// Expiry warnings: where the item goes and at what time, which cannot go stale, and the time
// left when the warning was sent. minutes is that time rounded up to whole minutes; names are
// inserted as they stand.
QString warningGoesAt(const QString& displayName, Fate fate, const QString& clock, qint64 minutes);
// A warning about several items: how many, where they go, when the first goes, and the names
// given (the others only counted).
QString warningGroupGoesAt(qsizetype count, Fate fate, const QString& clock, qint64 firstMinutes,
                           const QStringList& names);
// How the user keeps the item, as the desktop lets them.
QString warningClickToKeep();
QString warningMiddleClickToKeep();
QString warningButtonsKeep();
QString warningOpenToKeep();
QString warningClickToOpen();
QString warningMiddleClickToOpen();
QString warningButtonsKeepAll();
// Why a file could not be removed, in a few words ("read-only disk"), for an errno value; empty
// for none.
QString failureReason(int error);
// The notice that an item's file could not go when its time was up: the title, and what
// happened, why and what comes next. Names are inserted as they stand.
QString failureTitle();
QString failureBody(const QString& displayName, Fate fate, const QString& reason);
// Said as soon as items are added whose files cannot be removed when their time is up: the one
// named, or several counted.
QString cannotDisposeOfAdded(const QStringList& displayNames, const QString& reason);
// The title of that, where the desktop says it.
QString cannotDisposeOfAddedTitle();

// The warnings' buttons, short enough for desktops that show several in a row.
QString keepAction();
QString openAction();
QString snoozeAction();
QString keepAllAction();

} // namespace Localized
