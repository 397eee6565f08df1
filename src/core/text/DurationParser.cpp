// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/DurationParser.h"

#include "core/model/EphemoraSettings.h"

#include <array>
#include <utility>

namespace DurationParser {

namespace {

// From the largest unit down: the order a duration must be written in.
constexpr std::array<std::pair<char16_t, qint64>, 4> units{{
    {u'w', 7 * 1440},
    {u'd', 1440},
    {u'h', 60},
    {u'm', 1},
}};

// More digits than any lifespan needs in minutes; a longer number is out of range whatever its
// unit, and stopping here keeps the sum far from overflowing.
constexpr qsizetype maxDigits = 9;

} // namespace

Result parse(QStringView text)
{
    Result result;
    if (text.isEmpty()) {
        return result;
    }
    qint64 total = 0;
    bool tooLong = false;
    std::size_t nextUnit = 0; // units before this one have been used or skipped
    qsizetype at = 0;
    while (at < text.size()) {
        qint64 number = 0;
        const qsizetype start = at;
        while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') {
            if (at - start < maxDigits) {
                number = number * 10 + (text.at(at).unicode() - u'0');
            } else {
                tooLong = true;
            }
            ++at;
        }
        if (at == start || at == text.size()) {
            return result; // a unit without a number, or a number without a unit
        }
        const char16_t unit = text.at(at).unicode();
        ++at;
        std::size_t found = nextUnit;
        while (found < units.size() && units.at(found).first != unit) {
            ++found;
        }
        if (found == units.size()) {
            return result; // unknown, repeated, or smaller before larger
        }
        total += number * units.at(found).second;
        nextUnit = found + 1;
    }
    if (tooLong || total < Lifespans::minMinutes || total > Lifespans::maxMinutes) {
        result.problem = Result::Problem::OutOfRange;
        return result;
    }
    result.problem = Result::Problem::None;
    result.minutes = total;
    return result;
}

} // namespace DurationParser
