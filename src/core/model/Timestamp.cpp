// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/model/Timestamp.h"

#include <QTimeZone>

#include <algorithm>

namespace {

using namespace std::chrono;

constexpr Timestamp earliestWritable{sys_days{year{0} / January / 1}};
constexpr Timestamp latestWritable{sys_days{year{9999} / December / 31} + hours{23} + minutes{59} +
                                   seconds{59}};

void writeDigits(char* out, unsigned value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Reads count decimal digits at text[at]; false when any of them is not a digit.
bool readDigits(std::string_view text, std::size_t at, int count, unsigned& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

} // namespace

namespace Timestamps {

void writeIso(Timestamp time, char* out)
{
    time = std::clamp(time, earliestWritable, latestWritable);
    const auto wholeSeconds = floor<seconds>(time);
    const auto day = floor<days>(wholeSeconds);
    const year_month_day date{day};
    const hh_mm_ss clock{wholeSeconds - day};

    writeDigits(out, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    out[4] = '-';
    writeDigits(out + 5, static_cast<unsigned>(date.month()), 2);
    out[7] = '-';
    writeDigits(out + 8, static_cast<unsigned>(date.day()), 2);
    out[10] = 'T';
    writeDigits(out + 11, static_cast<unsigned>(clock.hours().count()), 2);
    out[13] = ':';
    writeDigits(out + 14, static_cast<unsigned>(clock.minutes().count()), 2);
    out[16] = ':';
    writeDigits(out + 17, static_cast<unsigned>(clock.seconds().count()), 2);
    out[19] = 'Z';
}

QByteArray toIso(Timestamp time)
{
    QByteArray text(isoLength, Qt::Uninitialized);
    writeIso(time, text.data());
    return text;
}

std::optional<Timestamp> fromIso(std::string_view text)
{
    if (text.size() != isoLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }

    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
        !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) ||
        !readDigits(text, 17, 2, s)) {
        return std::nullopt;
    }

    const year_month_day date{year{static_cast<int>(y)}, month{mo}, day{d}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    return Timestamp{sys_days{date} + hours{h} + minutes{mi} + seconds{s}};
}

Timestamp fromDateTime(const QDateTime& dateTime)
{
    return Timestamp{milliseconds{dateTime.toMSecsSinceEpoch()}};
}

QDateTime toDateTime(Timestamp time)
{
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count(), QTimeZone::utc());
}

} // namespace Timestamps
