// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/CleanupService.h"

#include "core/desktop/NotificationService.h"
#include "core/engine/EphemoraStore.h"

CleanupService::CleanupService(EphemoraStore* store, NotificationService& notifications,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_notifications(notifications)
{
    // A minute-scale tick needs no precision; a very coarse timer lets the system batch wakeups.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &CleanupService::tick);
}

void CleanupService::start()
{
    m_timer.start();
    tick();
}

void CleanupService::stop()
{
    m_timer.stop();
}

void CleanupService::tick()
{
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    // A save that failed (a full disk, say) is not given up on.
    store->retryFailedSaves();
    store->scanAutoCleanFolders();

    const EphemoraSettings& settings = store->settings();
    if (settings.pauseAllCountdowns) {
        return;
    }
    if (settings.enableExpiryNotifications) {
        const qint64 minutes = settings.notifyBeforeMinutes;
        const auto window = std::chrono::minutes(minutes);
        const Timestamp tickTime = store->now();
        // Chosen from the list as it stands after the scan, then warned one by one.
        QList<EphemoraItem> due;
        for (const EphemoraItem& item : store->items()) {
            const auto left = item.expiresAt - tickTime;
            if (!item.locked && !item.fiveMinuteWarningSent && left.count() > 0 && left <= window) {
                due.append(item);
            }
        }
        for (const EphemoraItem& item : std::as_const(due)) {
            m_notifications.sendWarning(item, minutes);
            store->markWarningSent(item.id);
        }
    }
    store->deleteExpiredItems();
}
