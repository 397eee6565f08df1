#include "core/desktop/Clock.h"

Timestamp SystemClock::now() const
{
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now());
}

const SystemClock& SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}
