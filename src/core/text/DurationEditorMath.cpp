// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/DurationEditorMath.h"

#include <algorithm>
#include <limits>

qint64 DurationEditorMath::clamp(qint64 value, qint64 minValue, qint64 maxValue)
{
    return std::max(minValue, std::min(value, maxValue));
}

qint64 DurationEditorMath::set(qint64 newDays, qint64 newHours, qint64 newMinutes) const
{
    const qint64 d = std::max<qint64>(newDays, 0);
    const qint64 h = std::clamp<qint64>(newHours, 0, 23);
    const qint64 m = std::clamp<qint64>(newMinutes, 0, 59);
    // A day count too large to add up saturates; the clamp below brings it back to the limit.
    constexpr qint64 maxDaysBeforeOverflow =
        (std::numeric_limits<qint64>::max() - 23 * 60 - 59) / 1440;
    const qint64 total =
        d > maxDaysBeforeOverflow ? std::numeric_limits<qint64>::max() : d * 1440 + h * 60 + m;
    return clamp(total, minTotalMinutes, maxTotalMinutes);
}
