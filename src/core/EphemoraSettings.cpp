#include "EphemoraSettings.h"

#include "PathNames.h"

#include <algorithm>

namespace Themes {

const char* storedText(EphemoraTheme theme)
{
    switch (theme) {
    case EphemoraTheme::System:
        return "system";
    case EphemoraTheme::Dark:
        return "dark";
    case EphemoraTheme::Light:
        return "light";
    }
    return "system";
}

std::optional<EphemoraTheme> fromStoredText(std::string_view text)
{
    for (const EphemoraTheme theme : all) {
        if (text == storedText(theme))
            return theme;
    }
    return std::nullopt;
}

} // namespace Themes

EphemoraFileTypeRule EphemoraFileTypeRule::newRule()
{
    EphemoraFileTypeRule rule;
    rule.id = QUuid::createUuid();
    return rule;
}

QStringList EphemoraFileTypeRule::extensions() const
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype length = extensionsCSV.size();
    for (qsizetype i = 0; i <= length; ++i) {
        if (i < length) {
            const QChar c = extensionsCSV[i];
            if (c != u',' && c != u';' && c != u' ')
                continue;
        }
        const QStringView piece = QStringView(extensionsCSV).sliced(start, i - start).trimmed();
        start = i + 1;
        QString entry =
            piece.startsWith(u'.') ? piece.toString().toLower() : u'.' + piece.toString().toLower();
        if (entry.size() > 1)
            result.append(std::move(entry));
    }
    return result;
}

bool EphemoraFileTypeRule::matches(const QString& path) const
{
    if (!enabled)
        return false;
    const QStringView ext = PathNames::extension(path);
    if (ext.isEmpty())
        return false;
    // Same answer as looking ".ext" up in extensions(), without building the list: this runs
    // for every file that is added.
    const QStringView text(extensionsCSV);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u',' && text[i] != u';' && text[i] != u' ')
            continue;
        QStringView piece = text.sliced(start, i - start).trimmed();
        start = i + 1;
        if (piece.startsWith(u'.'))
            piece = piece.sliced(1);
        if (piece.size() == ext.size() && piece.compare(ext, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

EphemoraAutoCleanFolderRule EphemoraAutoCleanFolderRule::newRule(const QString& folderPath,
                                                                 Timestamp now)
{
    EphemoraAutoCleanFolderRule rule;
    rule.id = QUuid::createUuid();
    rule.folderPath = folderPath;
    rule.createdAt = now;
    rule.lastScanAt = Timestamps::farPast();
    return rule;
}

EphemoraSettings EphemoraSettings::defaults()
{
    static const EphemoraSettings record = [] {
        EphemoraSettings settings;
        const auto rule = [](const char* csv, qint64 minutes) {
            EphemoraFileTypeRule r = EphemoraFileTypeRule::newRule();
            r.extensionsCSV = QString::fromLatin1(csv);
            r.lifespanMinutes = minutes;
            return r;
        };
        settings.fileTypeRules = {rule(".zip,.rar,.7z", 10080), rule(".exe,.msi,.pkg,.dmg", 20160),
                                  rule(".png,.jpg,.jpeg,.webp", 43200)};
        return settings;
    }();
    return record;
}

EphemoraSettings EphemoraSettings::sanitize(EphemoraSettings settings)
{
    const auto lifespan = [](qint64 minutes) {
        return std::clamp(minutes, Lifespans::minMinutes, Lifespans::maxMinutes);
    };
    settings.defaultExpirationMinutes = lifespan(settings.defaultExpirationMinutes);
    settings.notifyBeforeMinutes = std::clamp<qint64>(settings.notifyBeforeMinutes, 1, 60);
    settings.recoveryRetentionHours = std::clamp<qint64>(settings.recoveryRetentionHours, 1, 168);
    for (EphemoraFileTypeRule& rule : settings.fileTypeRules)
        rule.lifespanMinutes = lifespan(rule.lifespanMinutes);
    for (EphemoraAutoCleanFolderRule& folder : settings.autoCleanFolders)
        folder.lifespanMinutes = lifespan(folder.lifespanMinutes);
    return settings;
}
