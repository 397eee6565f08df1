// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

#include <QtGlobal>

// The arithmetic behind the days/hours/minutes editor. It keeps no state: every value is derived
// from the bound value and the two limits, and every step yields the new value to write back.
struct DurationEditorMath {
    static constexpr qint64 defaultMaxTotalMinutes = Lifespans::maxMinutes;

    qint64 totalMinutes = 0;
    qint64 minTotalMinutes = 1;
    qint64 maxTotalMinutes = defaultMaxTotalMinutes;

    // Into [min, max]; when the limits cross, the lower one wins.
    static qint64 clamp(qint64 value, qint64 minValue, qint64 maxValue);

    // The bound value as the editor shows it: a value from outside the limits is shown clamped.
    qint64 clamped() const { return clamp(totalMinutes, minTotalMinutes, maxTotalMinutes); }
    qint64 days() const { return clamped() / 1440; }
    qint64 hours() const { return clamped() % 1440 / 60; }
    qint64 minutes() const { return clamped() % 60; }

    // Upper end of the day stepper; the hour stepper runs 0 to 23, the minute stepper 0 to 59.
    qint64 maxDays() const { return maxTotalMinutes < 0 ? 0 : maxTotalMinutes / 1440; }

    // The value to write after a step: each part brought into its range, summed and clamped.
    qint64 set(qint64 newDays, qint64 newHours, qint64 newMinutes) const;

    // One part stepped, the other two taken from the shown value.
    qint64 setDays(qint64 newDays) const { return set(newDays, hours(), minutes()); }
    qint64 setHours(qint64 newHours) const { return set(days(), newHours, minutes()); }
    qint64 setMinutes(qint64 newMinutes) const { return set(days(), hours(), newMinutes); }
};
