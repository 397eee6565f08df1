// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localized.h"

using namespace Qt::Literals::StringLiterals;

namespace Localized {

namespace {

std::optional<bool> languageOverride;

QString pick(QString english, QString italian)
{
    return isItalian() ? std::move(italian) : std::move(english);
}

} // namespace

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
    if (languageOverride) {
        return *languageOverride;
    }
    return isItalian(QLocale::system());
}

void setLanguageOverride(std::optional<bool> italian)
{
    languageOverride = italian;
}

QString pick(const char16_t* english, const char16_t* italian)
{
    return QString::fromUtf16(isItalian() ? italian : english);
}

QString openEphemora()
{
    return pick(u"Open Ephemora"_s, u"Apri Ephemora"_s);
}
QString preferences()
{
    return pick(u"Preferences"_s, u"Preferenze"_s);
}
QString addFinderSelection()
{
    return pick(u"Add Finder selection"_s, u"Aggiungi selezione Finder"_s);
}
QString openDataFolder()
{
    return pick(u"Open data folder"_s, u"Apri cartella dati"_s);
}
QString quit()
{
    return pick(u"Quit"_s, u"Esci"_s);
}
QString notificationTitle()
{
    return pick(u"Ephemora alert"_s, u"Avviso Ephemora"_s);
}
QString notificationBody()
{
    return pick(u"%@ will self-destruct in %d minutes."_s, u"%@ verrà eliminato tra %d minuti."_s);
}
QString dropFiles()
{
    return pick(u"Drop files or folders here, or click to select"_s,
                u"Trascina file o cartelle qui, o clicca per selezionare"_s);
}
QString defaultExpiry()
{
    return pick(u"Default expiry"_s, u"Scadenza predefinita"_s);
}
QString filesPresent()
{
    return pick(u"items present"_s, u"elementi presenti"_s);
}
QString filePresent()
{
    return pick(u"item present"_s, u"elemento presente"_s);
}
QString nothingHere()
{
    return pick(
        u"Nothing here. Add a file or folder to start a countdown."_s,
        u"Niente qui. Aggiungi un file o una cartella per avviare un conto alla rovescia."_s);
}
QString pauseAll()
{
    return pick(u"Pause all countdowns"_s, u"Metti in pausa tutti i countdown"_s);
}
QString recovery()
{
    return pick(u"Recovery"_s, u"Recupero"_s);
}
QString useRecovery()
{
    return pick(u"Use recovery window before final cleanup"_s,
                u"Usa finestra di recupero prima dell\u2019eliminazione"_s);
}
QString retention()
{
    return pick(u"Recovery retention"_s, u"Conservazione recupero"_s);
}
QString fileTypeRules()
{
    return pick(u"File type rules"_s, u"Regole per tipo file"_s);
}
QString autoCleanFolders()
{
    return pick(u"Auto-clean folders"_s, u"Pulizia automatica cartelle"_s);
}

QString daysShort()
{
    return pick(u"d"_s, u"g"_s);
}
QString hoursShort()
{
    return u"h"_s;
}
QString minutesShort()
{
    return u"min"_s;
}
QString durationDays()
{
    return pick(u"Days"_s, u"Giorni"_s);
}
QString durationHours()
{
    return pick(u"Hours"_s, u"Ore"_s);
}
QString durationMinutes()
{
    return pick(u"Minutes"_s, u"Minuti"_s);
}

QString ownDataRefused()
{
    return pick(u"Ephemora's own data folder cannot be put on a countdown."_s,
                u"La cartella dei dati di Ephemora non può avere una scadenza."_s);
}

QString warningBody(const QString& displayName, qint64 minutes)
{
    // One pass over the format: what gets inserted is never scanned again, so a name such as
    // "100%d.txt" stays as it is.
    const QString format = notificationBody();
    QString body;
    body.reserve(format.size() + displayName.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar spec = format.at(i + 1);
            if (spec == u'@') {
                body += displayName;
                ++i;
                continue;
            }
            if (spec == u'd') {
                body += QString::number(minutes);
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

QString warningTimeLeft(const QString& displayName, qint64 minutes)
{
    // One pass of arg(): the name is never scanned for placeholders itself.
    if (minutes == 1) {
        return pick(u"%1 will self-destruct in 1 minute."_s, u"%1 verrà eliminato tra 1 minuto."_s)
            .arg(displayName);
    }
    return pick(u"%1 will self-destruct in %2 minutes."_s, u"%1 verrà eliminato tra %2 minuti."_s)
        .arg(displayName, QString::number(minutes));
}
QString warningGroupBody(qsizetype count, qint64 firstMinutes, const QStringList& names)
{
    // The names go last and are appended, never put through arg().
    QString body = firstMinutes == 1
                       ? pick(u"%1 items will self-destruct, the first in 1 minute: "_s,
                              u"%1 elementi verranno eliminati, il primo tra 1 minuto: "_s)
                             .arg(count)
                       : pick(u"%1 items will self-destruct, the first in %2 minutes: "_s,
                              u"%1 elementi verranno eliminati, il primo tra %2 minuti: "_s)
                             .arg(QString::number(count), QString::number(firstMinutes));
    body += names.join(u", "_s);
    const qsizetype others = count - names.size();
    if (others == 1) {
        body += pick(u" and 1 more."_s, u" e un altro."_s);
    } else if (others > 1) {
        body += pick(u" and %1 more."_s, u" e altri %1."_s).arg(others);
    } else {
        body += u'.';
    }
    return body;
}
QString warningClickToKeep()
{
    return pick(u"Click to keep it."_s, u"Fai clic per conservarlo."_s);
}
QString warningClickToOpen()
{
    return pick(u"Click to open Ephemora."_s, u"Fai clic per aprire Ephemora."_s);
}
QString keepAction()
{
    return pick(u"Keep"_s, u"Conserva"_s);
}
QString keepAndOpenAction()
{
    return pick(u"Keep and open Ephemora"_s, u"Conserva e apri Ephemora"_s);
}
QString snoozeAction()
{
    return pick(u"Snooze 1 hour"_s, u"Rimanda di 1 ora"_s);
}
QString keepAllAction()
{
    return pick(u"Keep all"_s, u"Conserva tutti"_s);
}

} // namespace Localized
