// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Clock.h"

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Timestamp start = *Timestamps::fromIso("2026-03-01T10:00:00Z"))
        : m_now(start)
    {
    }

    Timestamp now() const override { return m_now; }

    void set(Timestamp time) { m_now = time; }
    template <class Duration>
    void advance(Duration by)
    {
        m_now += std::chrono::duration_cast<std::chrono::milliseconds>(by);
    }

private:
    Timestamp m_now;
};
