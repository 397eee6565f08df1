// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QVariantList>

// Points at which a test knows that messages have arrived, so that it never waits for time to
// pass: every one of them ends with an answer from the bus, which comes after what was sent or
// queued before it.
namespace BusSync {

// Waits for a call's answer while the event loop keeps serving this process's own objects.
inline bool waitForAnswer(const QDBusPendingCall& call, int timeoutMs = 5000)
{
    QDBusPendingCallWatcher watcher(call);
    if (watcher.isFinished()) {
        return true;
    }
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    return finished.wait(timeoutMs);
}

// Returns once the bus has handled everything this connection sent before the call.
inline void flush(const QDBusConnection& connection)
{
    QDBusConnection(connection).interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
}

// Returns once this connection has delivered everything the bus queued for it before, and the
// handler calls queued meanwhile have run.
inline bool roundTrip(const QDBusConnection& connection)
{
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    const bool answered = waitForAnswer(QDBusConnection(connection).asyncCall(ping));
    QCoreApplication::processEvents();
    return answered;
}

// Sends a signal as the peer on this connection, and returns once the bus has it.
inline void emitSignal(const QDBusConnection& from, const QString& path,
                       const QString& interfaceName, const QString& name,
                       const QVariantList& arguments = {})
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interfaceName, name);
    signal.setArguments(arguments);
    QDBusConnection(from).send(signal);
    flush(from);
}

} // namespace BusSync
