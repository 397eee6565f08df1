// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/model/FileTypeMatcher.h"

#include "core/files/PathNames.h"

FileTypeMatcher::FileTypeMatcher(const QList<EphemoraFileTypeRule>& rules)
{
    for (const EphemoraFileTypeRule& rule : rules) {
        if (!rule.enabled) {
            continue;
        }
        const QStringList extensions = rule.extensions();
        for (const QString& extension : extensions) {
            m_entries.append({extension.sliced(1), rule.lifespanMinutes});
        }
    }
}

namespace {

// Whether an extension equals a lower-case one, ignoring case; plain ASCII is compared inline
// because this runs for every file that is added.
bool equalsLowerCase(QStringView extension, const QString& lowerCase)
{
    if (extension.size() != lowerCase.size()) {
        return false;
    }
    for (qsizetype i = 0; i < extension.size(); ++i) {
        char16_t c = extension[i].unicode();
        if (c >= 0x80) {
            return extension.compare(lowerCase, Qt::CaseInsensitive) == 0;
        }
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c + (u'a' - u'A'));
        }
        if (c != lowerCase[i].unicode()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<qint64> FileTypeMatcher::lifespanFor(const QString& path) const
{
    const QStringView extension = PathNames::extension(path);
    if (extension.isEmpty()) {
        return std::nullopt;
    }
    for (const Entry& entry : m_entries) {
        if (equalsLowerCase(extension, entry.extension)) {
            return entry.lifespanMinutes;
        }
    }
    return std::nullopt;
}
