// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

// Tells whether a StatusNotifierItem host (a panel's tray that shows D-Bus tray icons) is on
// the session bus, and when that changes. It only listens: the watcher service's own signals
// and its name's owner changes; nothing is polled.
class StatusNotifierHostWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr auto watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr auto watcherPath = "/StatusNotifierWatcher";
    static constexpr auto watcherInterface = "org.kde.StatusNotifierWatcher";

    explicit StatusNotifierHostWatcher(
        const QDBusConnection& connection = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);

    // Starts listening and asks the watcher at once; the answer arrives as a signal.
    void start();
    bool isHostRegistered() const { return m_hostRegistered; }

signals:
    void hostRegisteredChanged(bool registered);

private slots:
    void onHostRegistered();
    void onHostUnregistered();

private:
    void ask();
    void setHostRegistered(bool registered);

    QDBusConnection m_connection;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    bool m_hostRegistered = false;
    // Answers to an earlier question are dropped once a newer one is out.
    quint64 m_question = 0;
};
