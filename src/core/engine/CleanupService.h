// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class EphemoraStore;
class NotificationService;

// The once-a-minute tick: auto-clean scan, then (unless countdowns are paused) the due
// warnings and the expiry pass. The store is held weakly: once it is gone a tick does nothing.
class CleanupService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds interval{60};

    CleanupService(EphemoraStore* store, NotificationService& notifications,
                   QObject* parent = nullptr);

    // (Re)starts the repeating timer and runs one tick at once.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    void tick();

private:
    QPointer<EphemoraStore> m_store;
    NotificationService& m_notifications;
    QTimer m_timer;
};
