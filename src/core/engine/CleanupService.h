// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/ExpiryWarnings.h"
#include "core/engine/FailureNotices.h"
#include "core/model/Timestamp.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class EphemoraStore;
class NotificationService;
class WallClockWatcher;

// The once-a-minute tick: auto-clean scan, then (unless countdowns are paused) the due
// warnings and the expiry pass. Between ticks one single-shot timer is aimed at the next
// moment something falls due (an expiry, a warning, a Recovery purge), so that nothing waits
// for the next tick; with nothing due before the next tick, the tick is the only wakeup. The
// store is held weakly: once it is gone a tick does nothing.
class CleanupService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds interval{60};
    // Due moments further off than this are left to a later tick to aim at.
    static constexpr std::chrono::seconds aimHorizon = interval + std::chrono::seconds(5);

    CleanupService(EphemoraStore* store, NotificationService& notifications,
                   QObject* parent = nullptr);
    ~CleanupService() override;

    // (Re)starts the repeating timer and runs one tick at once.
    void start();
    // Stops both timers and takes the warnings and failure notices still shown off the screen:
    // once the program is gone, their buttons would do nothing.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    void tick();
    // The wall clock jumped, or the machine woke up: what fell due meanwhile is done now and
    // the timer is aimed again. Called by the service's own watcher.
    void clockChanged();

    // The moment the single-shot timer is aimed at, while it is.
    std::optional<Timestamp> aimedAt() const { return m_aimedAt; }
    // Its interval as it was last set.
    std::chrono::milliseconds aimedIn() const
    {
        return std::chrono::milliseconds(m_dueTimer.interval());
    }

    ExpiryWarnings& warnings() { return m_warnings; }
    FailureNotices& failureNotices() { return m_failureNotices; }

signals:
    // After each tick: what shows the time left without a clock of its own redraws then.
    void ticked();

private:
    // The warnings and the expiry pass, unless countdowns are paused.
    void runDue(bool retryUndelivered);
    void aim();
    std::optional<Timestamp> nextDue(Timestamp now) const;

    QPointer<EphemoraStore> m_store;
    ExpiryWarnings m_warnings;
    FailureNotices m_failureNotices;
    QTimer m_timer;
    QTimer m_dueTimer;
    // Coalesces the changes of one turn of the event loop into one new aim.
    QTimer m_aimSoon;
    WallClockWatcher* m_clockWatcher = nullptr;
    std::optional<Timestamp> m_aimedAt;
    // When the last run looked: what was due by then has been dealt with, or is stuck (a
    // disposal that failed) and left to the tick.
    Timestamp m_lastRun = Timestamps::farPast();
};
