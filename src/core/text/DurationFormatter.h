// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace DurationFormatter {

// A short text for a number of minutes, such as "2d 3h 5min" ("2g 3h 5min" in Italian).
// Anything below one minute reads as one minute.
QString compact(qint64 minutes);

} // namespace DurationFormatter
