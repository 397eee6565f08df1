// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localized.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace Localized {

namespace {

const QString builtInTranslations = u":/i18n"_s;
const QString english = u"en"_s;

std::optional<bool> languageOverride;

// The program's translators live as long as the process; each is loaded once per language.
struct Translators {
    // The English source texts' plural forms ("1 minute", "2 minutes"), under every language.
    QTranslator englishPlurals;
    QTranslator own;
    // Qt's own texts: the file dialogs, the standard buttons, the line edits' context menus.
    QTranslator qt;
    QString ownLanguage;
    QString qtLanguage;
    QString installed = english;
};

Translators& translators()
{
    static Translators instance;
    return instance;
}

void install(QTranslator& translator)
{
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::installTranslator(&translator);
}

void useLanguage(const QString& language)
{
    Translators& t = translators();
    t.installed = language;
    if (!QCoreApplication::instance()) {
        return;
    }
    QCoreApplication::removeTranslator(&t.qt);
    QCoreApplication::removeTranslator(&t.own);
    if (t.englishPlurals.isEmpty() &&
        !t.englishPlurals.load(u"ephemora_"_s + english, builtInTranslations)) {
        qWarning("Ephemora's English plural forms are not built in");
    }
    install(t.englishPlurals);
    if (language == english) {
        return;
    }
    // Installed later, so searched first.
    if (t.ownLanguage != language && t.own.load(u"ephemora_"_s + language, builtInTranslations)) {
        t.ownLanguage = language;
    }
    if (t.ownLanguage == language) {
        install(t.own);
    }
    // Debian's qt6-translations-l10n; without it Qt's dialogs stay English.
    if (t.qtLanguage != language &&
        t.qt.load(u"qt_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        t.qtLanguage = language;
    }
    if (t.qtLanguage == language) {
        install(t.qt);
    }
}

QString systemLanguage()
{
    return chooseLanguage(QLocale::system().uiLanguages(), availableLanguages());
}

QString text(const char* source)
{
    return QCoreApplication::translate("Localized", source);
}

} // namespace

QString chooseLanguage(const QStringList& uiLanguages, const QStringList& available)
{
    for (const QString& wanted : uiLanguages) {
        QString name = wanted;
        name.replace(u'-', u'_');
        while (!name.isEmpty()) {
            for (const QString& language : available) {
                if (language.compare(name, Qt::CaseInsensitive) == 0) {
                    return language;
                }
            }
            const qsizetype cut = name.lastIndexOf(u'_');
            name.truncate(cut < 0 ? 0 : cut);
        }
    }
    return english;
}

QStringList availableLanguages()
{
    QStringList languages{english};
    const QStringList files =
        QDir(builtInTranslations).entryList({u"ephemora_*.qm"_s}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString language = file.sliced(9).chopped(3); // "ephemora_" ... ".qm"
        if (!languages.contains(language)) {
            languages.append(language);
        }
    }
    return languages;
}

void installTranslations()
{
    if (languageOverride) {
        useLanguage(*languageOverride ? u"it"_s : english);
    } else {
        useLanguage(systemLanguage());
    }
}

QString currentLanguage()
{
    return translators().installed;
}

bool isItalian(const QLocale& locale)
{
    // The C locale and "any language" carry no language code at all.
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage) {
        return false;
    }
    return QLocale::languageToCode(language) == u"it"_s;
}

bool isItalian()
{
    return currentLanguage() == u"it"_s;
}

void setLanguageOverride(std::optional<bool> italian)
{
    languageOverride = italian;
    installTranslations();
}

QString openEphemora()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Open Ephemora"));
}
QString preferences()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Preferences"));
}
QString addFileManagerSelection()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Add File Manager Selection"));
}
QString openDataFolder()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Open data folder"));
}
QString quit()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Quit"));
}
QString notificationTitle()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Ephemora alert"));
}
QString notificationBody()
{
    return text(QT_TRANSLATE_NOOP("Localized", "%@ will self-destruct in %d minutes."));
}
QString dropFiles()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Drop files or folders here, or click to select"));
}
QString defaultExpiry()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Default expiry"));
}
QString filesPresent()
{
    return text(QT_TRANSLATE_NOOP("Localized", "items present"));
}
QString filePresent()
{
    return text(QT_TRANSLATE_NOOP("Localized", "item present"));
}
QString nothingHere()
{
    return text(
        QT_TRANSLATE_NOOP("Localized", "Nothing here. Add a file or folder to start a countdown."));
}
QString pauseAll()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Pause all countdowns"));
}
QString recovery()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Recovery"));
}
QString useRecovery()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Use recovery window before final cleanup"));
}
QString retention()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Recovery retention"));
}
QString fileTypeRules()
{
    return text(QT_TRANSLATE_NOOP("Localized", "File type rules"));
}
QString autoCleanFolders()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Auto-clean folders"));
}

QString daysShort()
{
    return text(QT_TRANSLATE_NOOP("Localized", "d"));
}
QString hoursShort()
{
    return text(QT_TRANSLATE_NOOP("Localized", "h"));
}
QString minutesShort()
{
    return text(QT_TRANSLATE_NOOP("Localized", "min"));
}
QString durationDays()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Days"));
}
QString durationHours()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Hours"));
}
QString durationMinutes()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Minutes"));
}

QString ownDataRefused()
{
    return text(
        QT_TRANSLATE_NOOP("Localized", "Ephemora's own data folder cannot be put on a countdown."));
}

QString tooLateToChange(const QString& displayName)
{
    return text(QT_TRANSLATE_NOOP(
                    "Localized", "\u201c%1\u201d is being disposed of now: too late to change it."))
        .arg(displayName);
}

QString nothingToAddFromSelection()
{
    return text(QT_TRANSLATE_NOOP(
        "Localized", "No files or folders to add: select or copy them in the file manager first."));
}

QString clickToAddSelection()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Click this window to add the files you copied."));
}

QString clickHiddenWindowToAddSelection()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Click Ephemora's window to add the files you "
                                               "copied. It may be behind other windows."));
}

QString selectionNotRead()
{
    return text(QT_TRANSLATE_NOOP("Localized", "The copied files were not added: this window did "
                                               "not get the focus in time. Try again."));
}

QString hotKeyDeclined()
{
    return text(QT_TRANSLATE_NOOP(
        "Localized",
        "You declined the hot key Super+Shift+Y when the desktop asked. To add the file "
        "manager's selection with a key, bind this command as a custom shortcut in "
        "the desktop's keyboard settings:"));
}

QString hotKeyRefused()
{
    // GNOME 48's portal gives the same answer when the user cancels its dialogue.
    return text(QT_TRANSLATE_NOOP(
        "Localized", "The desktop refused the hot key Super+Shift+Y, or its dialog was cancelled. "
                     "To add the file manager's selection with a key, bind this command as a "
                     "custom shortcut in the desktop's keyboard settings:"));
}

QString hotKeyNotConfirmed()
{
    return text(QT_TRANSLATE_NOOP(
        "Localized", "The desktop did not confirm the hot key Super+Shift+Y. To add the file "
                     "manager's selection with a key, bind this command as a custom shortcut in "
                     "the desktop's keyboard settings:"));
}

QString warningBody(const QString& displayName, qint64 minutes)
{
    // Qt puts the count in for "%n" and picks the plural form; the name goes in afterwards, in
    // one pass over the format, so what gets inserted is never scanned again.
    const int count = int(std::clamp(minutes, qint64(0), qint64(std::numeric_limits<int>::max())));
    const QString format =
        QCoreApplication::translate("Localized", "%@ will self-destruct in %n minutes.",
                                    "expiry warning, %@ is the name", count);
    QString body;
    body.reserve(format.size() + displayName.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar spec = format.at(i + 1);
            if (spec == u'@') {
                body += displayName;
                ++i;
                continue;
            }
            if (spec == u'%') {
                body += u'%';
                ++i;
                continue;
            }
        }
        body += c;
    }
    return body;
}

namespace {

int countOf(qint64 number)
{
    return int(std::clamp(number, qint64(0), qint64(std::numeric_limits<int>::max())));
}

} // namespace

QString clockTime(const QDateTime& at)
{
    // Some locales' short format carries the seconds (the C locale's is "HH:mm:ss"): a time
    // to the minute is what the warning promises.
    const QLocale locale;
    static const QRegularExpression seconds(u"[:.]?s+"_s);
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(at.toLocalTime().time(), format);
}

QString warningGoesAt(const QString& displayName, Fate fate, const QString& clock, qint64 minutes)
{
    // One pass of arg(): the name is never scanned for placeholders itself.
    const int count = countOf(minutes);
    QString format;
    switch (fate) {
    case Fate::RecoveryFolder:
        format = QCoreApplication::translate(
            "Localized", "%1 goes to the Recovery folder at %2 (in %n minutes).",
            "expiry warning, %1 is the name, %2 the clock time", count);
        break;
    case Fate::Trash:
        format =
            QCoreApplication::translate("Localized", "%1 goes to the Trash at %2 (in %n minutes).",
                                        "expiry warning, %1 is the name, %2 the clock time", count);
        break;
    case Fate::DeletedForGood:
        format = QCoreApplication::translate(
            "Localized", "%1 will be deleted for good at %2 (in %n minutes).",
            "expiry warning, %1 is the name, %2 the clock time", count);
        break;
    }
    return format.arg(displayName, clock);
}

QString warningGroupGoesAt(qsizetype count, Fate fate, const QString& clock, qint64 firstMinutes,
                           const QStringList& names)
{
    // The names go last and are appended, never put through arg().
    const int items = countOf(count);
    const int minutes = countOf(firstMinutes);
    QString body;
    switch (fate) {
    case Fate::RecoveryFolder:
        body = QCoreApplication::translate("Localized", "%n items go to the Recovery folder,",
                                           "grouped expiry warning, before the next text", items);
        break;
    case Fate::Trash:
        body = QCoreApplication::translate("Localized", "%n items go to the Trash,",
                                           "grouped expiry warning, before the next text", items);
        break;
    case Fate::DeletedForGood:
        body = QCoreApplication::translate("Localized", "%n items will be deleted for good,",
                                           "grouped expiry warning, before the next text", items);
        break;
    }
    body += QCoreApplication::translate("Localized", " the first at %1 (in %n minutes): ",
                                        "grouped expiry warning, after the previous text; %1 "
                                        "is the clock time",
                                        minutes)
                .arg(clock);
    body += names.join(u", "_s);
    const int others = countOf(count - names.size());
    if (others > 0) {
        body += QCoreApplication::translate("Localized", " and %n more.",
                                            "grouped expiry warning, after the names", others);
    } else {
        body += u'.';
    }
    return body;
}
QString failureReason(int error)
{
    switch (error) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return text(QT_TRANSLATE_NOOP("Localized", "no permission"));
    case EROFS:
        return text(QT_TRANSLATE_NOOP("Localized", "read-only disk"));
    case ELOOP:
        return text(QT_TRANSLATE_NOOP("Localized", "a link on its path"));
    case ENAMETOOLONG:
        return text(QT_TRANSLATE_NOOP("Localized", "name too long"));
    case ENOSPC:
    case EDQUOT:
        return text(QT_TRANSLATE_NOOP("Localized", "disk full"));
    case EBUSY:
        return text(QT_TRANSLATE_NOOP("Localized", "a disk mounted inside"));
    case EAGAIN:
        return text(QT_TRANSLATE_NOOP("Localized", "changed meanwhile"));
    case EOPNOTSUPP:
        return text(QT_TRANSLATE_NOOP("Localized", "a special file inside"));
    default:
        break;
    }
    const char* description = ::strerrordesc_np(error);
    return description ? QString::fromUtf8(description) : u"error %1"_s.arg(error);
}

QString failureTitle()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Ephemora could not remove a file"));
}

QString failureBody(const QString& displayName, Fate fate, const QString& reason)
{
    QString format;
    switch (fate) {
    case Fate::RecoveryFolder:
        format = text(QT_TRANSLATE_NOOP(
            "Localized", "%1 could not go to the Recovery folder: %2. It stays on the list, and "
                         "Ephemora tries again every minute."));
        break;
    case Fate::Trash:
        format =
            text(QT_TRANSLATE_NOOP("Localized", "%1 could not go to the Trash: %2. It stays on the "
                                                "list, and Ephemora tries again every minute."));
        break;
    case Fate::DeletedForGood:
        format = text(QT_TRANSLATE_NOOP("Localized",
                                        "%1 could not be deleted: %2. It stays on the list, and "
                                        "Ephemora tries again every minute."));
        break;
    }
    return format.arg(displayName, reason);
}

QString cannotDisposeOfAdded(const QStringList& displayNames, const QString& reason)
{
    if (displayNames.size() == 1) {
        return text(QT_TRANSLATE_NOOP("Localized",
                                      "\u201c%1\u201d is on the list, but Ephemora cannot remove "
                                      "it when its time is up: %2."))
            .arg(displayNames.constFirst(), reason);
    }
    return QCoreApplication::translate("Localized",
                                       "%n items are on the list, but Ephemora cannot remove them "
                                       "when their time is up: %1.",
                                       nullptr, countOf(displayNames.size()))
        .arg(reason);
}

QString cannotDisposeOfAddedTitle()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Cannot be removed when time is up"));
}

QString warningClickToKeep()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Click to keep it."));
}
QString warningMiddleClickToKeep()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Middle-click to keep it."));
}
QString warningButtonsKeep()
{
    return text(
        QT_TRANSLATE_NOOP("Localized", "Keep stops its countdown; Snooze gives it an hour more."));
}
QString warningOpenToKeep()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Open Ephemora to keep it."));
}
QString warningClickToOpen()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Click to open Ephemora."));
}
QString warningMiddleClickToOpen()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Middle-click to open Ephemora."));
}
QString warningButtonsKeepAll()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Keep all stops their countdowns."));
}
QString keepAction()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Keep"));
}
QString openAction()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Open"));
}
QString snoozeAction()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Snooze"));
}
QString keepAllAction()
{
    return text(QT_TRANSLATE_NOOP("Localized", "Keep all"));
}

} // namespace Localized
