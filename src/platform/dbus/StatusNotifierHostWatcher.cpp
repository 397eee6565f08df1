// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/StatusNotifierHostWatcher.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>

#include <algorithm>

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
                    setItems({}, false);
                } else {
                    ask();
                    askWatcherProgram();
                }
            });
    // Matched on the well-known name: QtDBus follows its owner for us.
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierHostRegistered"_s, this, SLOT(onHostRegistered()));
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierHostUnregistered"_s, this, SLOT(onHostUnregistered()));
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierItemRegistered"_s, this, SLOT(onItemsChanged()));
    m_connection.connect(service, QLatin1String(watcherPath), QLatin1String(watcherInterface),
                         u"StatusNotifierItemUnregistered"_s, this, SLOT(onItemsChanged()));
    ask();
    askWatcherProgram();
}

void StatusNotifierHostWatcher::askWatcherProgram()
{
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"GetConnectionUnixProcessID"_s);
    question << QLatin1String(watcherService);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    return;
                }
                QFile name(u"/proc/%1/comm"_s.arg(reply.value()));
                if (!name.open(QIODevice::ReadOnly)) {
                    return;
                }
                const QString program = QString::fromUtf8(name.readAll()).trimmed();
                if (program != m_watcherProgram) {
                    m_watcherProgram = program;
                    emit watcherProgramChanged(program);
                }
            });
}

void StatusNotifierHostWatcher::onItemsChanged()
{
    refreshItems();
}

bool StatusNotifierHostWatcher::namesItem(const QString& entry, const QStringList& busNames)
{
    for (const QString& name : busNames) {
        if (name.isEmpty() || !entry.startsWith(name)) {
            continue;
        }
        const QStringView rest = QStringView(entry).mid(name.size());
        if (rest.isEmpty() || rest.startsWith(u'/') || rest.startsWith(u'@')) {
            return true;
        }
    }
    return false;
}

bool StatusNotifierHostWatcher::listsItemOfThisProcess() const
{
    if (m_itemsUnlisted) {
        return m_hostRegistered;
    }
    // Qt's icons and ours are named for the process and numbered from 1.
    const QString itemPrefix =
        u"org.kde.StatusNotifierItem-%1-"_s.arg(QCoreApplication::applicationPid());
    const QStringList busNames{m_connection.baseService()};
    const qint64 pid = QCoreApplication::applicationPid();
    for (const QString& entry : m_items) {
        if (namesItem(entry, busNames)) {
            return true;
        }
        for (auto known = m_processOf.cbegin(); known != m_processOf.cend(); ++known) {
            if (known.value() == pid && namesItem(entry, {known.key()})) {
                return true;
            }
        }
        if (entry.startsWith(itemPrefix)) {
            const QStringView number =
                QStringView(entry).mid(itemPrefix.size()).split(u'/').first();
            if (!number.isEmpty() &&
                std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); })) {
                return true;
            }
        }
    }
    return false;
}

void StatusNotifierHostWatcher::refreshItems()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(watcherService), QLatin1String(watcherPath),
                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({QLatin1String(watcherInterface), u"RegisteredStatusNotifierItems"_s});
    get.setAutoStartService(false);
    const quint64 question = ++m_itemsQuestion;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (question != m_itemsQuestion) {
                    return;
                }
                const QDBusPendingReply<QDBusVariant> reply = *call;
                if (reply.isError()) {
                    // No watcher: nothing is listed. A watcher without the list: unknown.
                    setItems({}, reply.error().type() != QDBusError::ServiceUnknown);
                    return;
                }
                const QVariant value = reply.value().variant();
                if (value.metaType() == QMetaType::fromType<QStringList>()) {
                    setItems(value.toStringList(), false);
                } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
                    setItems(qdbus_cast<QStringList>(value), false);
                } else {
                    setItems({}, true);
                }
            });
}

void StatusNotifierHostWatcher::askProcessOf(const QString& uniqueName)
{
    m_processOf.insert(uniqueName, -1);
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"GetConnectionUnixProcessID"_s);
    question << uniqueName;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, uniqueName](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    return;
                }
                m_processOf.insert(uniqueName, qint64(reply.value()));
                emit registeredItemsChanged();
            });
}

void StatusNotifierHostWatcher::setItems(const QStringList& items, bool unlisted)
{
    if (items == m_items && unlisted == m_itemsUnlisted) {
        return;
    }
    m_items = items;
    m_itemsUnlisted = unlisted;
    QHash<QString, qint64> kept;
    for (const QString& entry : items) {
        if (entry.startsWith(u':')) {
            const QString name = entry.section(u'/', 0, 0).section(u'@', 0, 0);
            const auto known = m_processOf.constFind(name);
            kept.insert(name, known == m_processOf.constEnd() ? -1 : known.value());
            if (known == m_processOf.constEnd()) {
                askProcessOf(name);
            }
        }
    }
    // Only the names listed now are kept; an answer still on its way fills its name in.
    m_processOf = kept;
    emit registeredItemsChanged();
}

void StatusNotifierHostWatcher::onHostRegistered()
{
    ++m_question; // newer than any answer still on its way
    setHostRegistered(true);
    refreshItems();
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
    refreshItems();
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
