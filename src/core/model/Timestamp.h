// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <optional>
#include <string_view>

// A point in time in UTC. In memory it keeps milliseconds; the data files keep whole seconds.
using Timestamp = std::chrono::sys_time<std::chrono::milliseconds>;

namespace Timestamps {

// Length of the written form YYYY-MM-DDTHH:MM:SSZ.
inline constexpr std::size_t isoLength = 20;

// Writes the written form into out (isoLength characters, no terminator); fractions are dropped.
// The form has four year digits, so a time outside the years 0000 to 9999 is written as the
// nearest end of that range.
void writeIso(Timestamp time, char* out);
QByteArray toIso(Timestamp time);

// Reads exactly YYYY-MM-DDTHH:MM:SSZ with a real calendar date; anything else is rejected.
std::optional<Timestamp> fromIso(std::string_view text);

// 0001-01-01T00:00:00Z, the "never" of the stored records.
constexpr Timestamp farPast()
{
    using namespace std::chrono;
    return Timestamp{sys_days{year{1} / January / 1}};
}

Timestamp fromDateTime(const QDateTime& dateTime);
QDateTime toDateTime(Timestamp time);

} // namespace Timestamps
