// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// Durations as a terminal user writes them: a whole number and a unit, "45m", "2h", "3d",
// "1w", or several from the largest unit down, "1d12h", "1w2d", "2h30m". Units are m, h, d
// and w (a week is seven days); each comes once. A lifespan lies within one minute and a year.
namespace DurationParser {

struct Result {
    enum class Problem {
        None,
        Malformed,  // not written as above
        OutOfRange, // well written, but below a minute or above a year
    };
    Problem problem = Problem::Malformed;
    qint64 minutes = 0; // set when there is no problem

    bool ok() const { return problem == Problem::None; }
};

Result parse(QStringView text);

} // namespace DurationParser
