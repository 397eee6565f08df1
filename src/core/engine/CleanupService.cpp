// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/CleanupService.h"

#include "core/desktop/NotificationService.h"
#include "core/engine/EphemoraStore.h"
#include "core/engine/WallClockWatcher.h"

#include <algorithm>

CleanupService::CleanupService(EphemoraStore* store, NotificationService& notifications,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_warnings(store, notifications)
    , m_failureNotices(store, notifications)
{
    // A minute-scale tick needs no precision; a very coarse timer lets the system batch wakeups.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &CleanupService::tick);

    // It fires only when something is due, and then it is meant to be on time.
    m_dueTimer.setSingleShot(true);
    m_dueTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dueTimer, &QTimer::timeout, this, [this] { runDue(false); });

    m_aimSoon.setSingleShot(true);
    m_aimSoon.setInterval(0);
    connect(&m_aimSoon, &QTimer::timeout, this, &CleanupService::aim);
    if (store) {
        connect(store, &EphemoraStore::changed, &m_aimSoon, [this] {
            if (isRunning()) {
                m_aimSoon.start();
            }
        });
    }
}

CleanupService::~CleanupService() = default;

void CleanupService::start()
{
    if (!m_clockWatcher) {
        m_clockWatcher = new WallClockWatcher(this);
        connect(m_clockWatcher, &WallClockWatcher::jumped, this, &CleanupService::clockChanged);
    }
    m_timer.start();
    tick();
}

void CleanupService::stop()
{
    m_timer.stop();
    m_dueTimer.stop();
    m_aimSoon.stop();
    m_aimedAt.reset();
    m_warnings.closeAll();
    m_failureNotices.closeAll();
}

void CleanupService::tick()
{
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    // A save that failed (a full disk, say) is not given up on.
    store->retryFailedSaves();
    store->autoClean().scan();
    runDue(true);
    emit ticked();
}

void CleanupService::clockChanged()
{
    // Also when the clock went back: what the last run saw may lie in the future now.
    m_lastRun = Timestamps::farPast();
    if (isRunning()) {
        tick();
    }
}

void CleanupService::runDue(bool retryUndelivered)
{
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    // Nothing is warned, nothing expires and nothing is purged while countdowns are paused.
    if (!store->settings().pauseAllCountdowns) {
        m_lastRun = store->now();
        m_warnings.sendDue(retryUndelivered);
        store->deleteExpiredItems();
    }
    aim();
}

std::optional<Timestamp> CleanupService::nextDue(Timestamp now) const
{
    const EphemoraStore* store = m_store.data();
    if (!store || store->settings().pauseAllCountdowns) {
        return std::nullopt;
    }
    std::optional<Timestamp> next = m_warnings.nextDue(now);
    const auto consider = [&next](Timestamp at) {
        if (!next || at < *next) {
            next = at;
        }
    };
    // What was due by the last run and is still here is stuck; the tick tries it again.
    for (const EphemoraItem& item : store->items()) {
        if (!item.locked && item.expiresAt > m_lastRun) {
            consider(item.expiresAt);
        }
    }
    for (const EphemoraRecoveryItem& record : store->recovery().records()) {
        if (record.purgeAfter > m_lastRun) {
            consider(record.purgeAfter);
        }
    }
    return next;
}

void CleanupService::aim()
{
    m_aimSoon.stop();
    const EphemoraStore* store = m_store.data();
    if (!isRunning() || !store) {
        m_dueTimer.stop();
        m_aimedAt.reset();
        return;
    }
    const Timestamp now = store->now();
    const std::optional<Timestamp> due = nextDue(now);
    if (!due || *due - now > aimHorizon) {
        m_dueTimer.stop();
        m_aimedAt.reset();
        return;
    }
    const auto wait = std::max(std::chrono::milliseconds(0), *due - now);
    m_aimedAt = due;
    m_dueTimer.start(wait);
}
