// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/StatusNotifierHostWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

using namespace Qt::Literals::StringLiterals;

StatusNotifierHostWatcher::StatusNotifierHostWatcher(const QDBusConnection& connection,
                                                     QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
}

void StatusNotifierHostWatcher::start()
{
    if (m_serviceWatcher || !m_connection.isConnected()) {
        return;
    }
    const QString service = QLatin1String(watcherService);
    m_serviceWatcher = new QDBusServiceWatcher(service, m_connection,
                                               QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    setHostRegistered(false);
                } else {
                    ask();
                }
            });
    // Matched on the well-known name: QtDBus follows its owner for us.
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierHostRegistered"_s, this, SLOT(onHostRegistered()));
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierHostUnregistered"_s, this, SLOT(onHostUnregistered()));
    ask();
}

void StatusNotifierHostWatcher::onHostRegistered()
{
    ++m_question; // newer than any answer still on its way
    setHostRegistered(true);
}

void StatusNotifierHostWatcher::onHostUnregistered()
{
    // Another host may still be there.
    ask();
}

void StatusNotifierHostWatcher::ask()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(watcherService), QLatin1String(watcherPath),
                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({QLatin1String(watcherInterface), u"IsStatusNotifierHostRegistered"_s});
    const quint64 question = ++m_question;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (question != m_question) {
                    return;
                }
                const QDBusPendingReply<QDBusVariant> reply = *call;
                setHostRegistered(!reply.isError() && reply.value().variant().toBool());
            });
}

void StatusNotifierHostWatcher::setHostRegistered(bool registered)
{
    if (registered == m_hostRegistered) {
        return;
    }
    m_hostRegistered = registered;
    emit hostRegisteredChanged(registered);
}
