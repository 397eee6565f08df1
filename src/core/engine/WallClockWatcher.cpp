// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/WallClockWatcher.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

WallClockWatcher::WallClockWatcher(QObject* parent)
    : QObject(parent)
{
    // A wall-clock timer that the kernel cancels on every jump of that clock, resumes included.
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    if (!arm()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatcher::onReadable);
}

WallClockWatcher::~WallClockWatcher()
{
    delete m_notifier;
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool WallClockWatcher::arm()
{
    // Aimed far beyond any countdown: it only ever ends by being cancelled.
    itimerspec spec{};
    spec.it_value.tv_sec = std::time(nullptr) + 100LL * 365 * 24 * 3600;
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void WallClockWatcher::onReadable()
{
    std::uint64_t expirations = 0;
    const int error = ::read(m_fd, &expirations, sizeof expirations) < 0 ? errno : 0;
    if (error == EAGAIN) {
        return;
    }
    // Cancelled by a jump, or, a century on, run out: either way it is aimed again.
    arm();
    if (error == ECANCELED) {
        emit jumped();
    }
}
