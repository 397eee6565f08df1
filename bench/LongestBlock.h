// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>

// Runs start() and then the event loop until done() says so; the longest stretch between two
// turns of the loop, which a 1 ms timer measures, from the call of start() on (a start() that
// does all its work at once blocks for all of it). In seconds.
template <class Start, class Done>
double longestBlock(Start start, Done done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(1);
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done()) {
            loop.quit();
        }
    });
    beat.start();
    clock.start();
    start();
    last = clock.nsecsElapsed();
    longest = last;
    if (!done()) {
        loop.exec();
    }
    return double(longest) / 1e9;
}
