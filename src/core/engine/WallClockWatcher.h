// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the wall clock jumps: set by hand or by the network, or moved on by a resume from
// suspend. Timers count time the machine was awake, so whatever is aimed at a moment of the
// wall clock has to be aimed again then. Where the kernel cannot tell, it never reports.
class WallClockWatcher : public QObject {
    Q_OBJECT
public:
    explicit WallClockWatcher(QObject* parent = nullptr);
    ~WallClockWatcher() override;

    bool isWatching() const { return m_fd >= 0; }

signals:
    void jumped();

private:
    bool arm();
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
