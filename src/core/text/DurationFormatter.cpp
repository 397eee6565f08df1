// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/DurationFormatter.h"

#include "core/text/Localized.h"

#include <QStringList>

namespace DurationFormatter {

QString compact(qint64 minutes)
{
    const qint64 m = minutes < 1 ? 1 : minutes;
    QStringList parts;
    if (m >= 1440) {
        parts << QString::number(m / 1440) + Localized::daysShort();
    }
    if (m % 1440 >= 60) {
        parts << QString::number(m % 1440 / 60) + Localized::hoursShort();
    }
    if (m % 60 != 0 || parts.isEmpty()) {
        parts << QString::number(m % 60) + Localized::minutesShort();
    }
    return parts.join(u' ');
}

} // namespace DurationFormatter
