// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QTest>

// Lets QCOMPARE print a Timestamp, milliseconds included.
namespace QTest {
template <>
inline char* toString(const Timestamp& time)
{
    const auto sinceSecond = time - std::chrono::floor<std::chrono::seconds>(time);
    return qstrdup(Timestamps::toIso(time) + " +" + QByteArray::number(sinceSecond.count()) +
                   " ms");
}
} // namespace QTest
