// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/model/EphemoraSettings.h"

#include "core/files/PathNames.h"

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
        if (text == storedText(theme)) {
            return theme;
        }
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

namespace {

// Calls visit with each extension of the list, without its dot, until it returns true. Entries
// are split at commas, semicolons and spaces and trimmed; one leading dot is optional.
template <typename Visit>
void forEachExtension(QStringView csv, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= csv.size(); ++i) {
        if (i < csv.size() && csv[i] != u',' && csv[i] != u';' && csv[i] != u' ') {
            continue;
        }
        QStringView piece = csv.sliced(start, i - start).trimmed();
        start = i + 1;
        if (piece.startsWith(u'.')) {
            piece = piece.sliced(1);
        }
        if (!piece.isEmpty() && visit(piece)) {
            return;
        }
    }
}

} // namespace

QStringList EphemoraFileTypeRule::extensions() const
{
    QStringList result;
    forEachExtension(extensionsCSV, [&](QStringView extension) {
        result.append(u'.' + extension.toString().toLower());
        return false;
    });
    return result;
}

bool EphemoraFileTypeRule::matches(const QString& path) const
{
    if (!enabled) {
        return false;
    }
    const QStringView ext = PathNames::extension(path);
    if (ext.isEmpty()) {
        return false;
    }
    // Same answer as looking ".ext" up in extensions(), without building the list.
    bool found = false;
    forEachExtension(extensionsCSV, [&](QStringView extension) {
        found = extension.size() == ext.size() && extension.compare(ext, Qt::CaseInsensitive) == 0;
        return found;
    });
    return found;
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
    for (EphemoraFileTypeRule& rule : settings.fileTypeRules) {
        rule.lifespanMinutes = lifespan(rule.lifespanMinutes);
    }
    for (EphemoraAutoCleanFolderRule& folder : settings.autoCleanFolders) {
        folder.lifespanMinutes = lifespan(folder.lifespanMinutes);
    }
    return settings;
}
