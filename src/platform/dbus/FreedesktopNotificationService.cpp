// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/FreedesktopNotificationService.h"

#include "NotificationsProxy.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString notificationsInterface = u"org.freedesktop.Notifications"_s;

// The few characters that the body markup of notification servers gives a meaning to.
QString escapeMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') {
            escaped += u"&amp;"_s;
        } else if (c == u'<') {
            escaped += u"&lt;"_s;
        } else if (c == u'>') {
            escaped += u"&gt;"_s;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A watcher for the call's answer, or none when the call has failed already: without a bus
// connection Qt hands back a failed call whose watcher never reports, so such watchers would
// pile up. Every handler below drops an error answer anyway.
QDBusPendingCallWatcher* watchAnswer(const QDBusPendingCall& call, QObject* parent)
{
    if (call.isFinished() && call.isError()) {
        return nullptr;
    }
    return new QDBusPendingCallWatcher(call, parent);
}

} // namespace

FreedesktopNotificationService::FreedesktopNotificationService(const QDBusConnection& connection,
                                                               QObject* parent)
    : NotificationService(parent)
    , m_connection(connection)
{
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    m_proxy = new OrgFreedesktopNotificationsInterface(service, path, m_connection, this);

    // The watcher goes first, so that no change of owner after the question below is missed.
    m_watcher = new QDBusServiceWatcher(service, m_connection,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(
        m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { setOwner(newOwner); });
    fetchOwner();

    // Any sender may emit these; the slots keep only what the server itself sends.
    m_connection.connect(QString(), path, notificationsInterface, u"ActionInvoked"_s, this,
                         SLOT(handleActionInvoked(uint, QString)));
    m_connection.connect(QString(), path, notificationsInterface, u"NotificationClosed"_s, this,
                         SLOT(handleNotificationClosed(uint, uint)));
}

FreedesktopNotificationService::~FreedesktopNotificationService() = default;

void FreedesktopNotificationService::requestAuthorization()
{
    fetchCapabilities();
    fetchServerInformation();
}

void FreedesktopNotificationService::show(const Notification& notification)
{
    const QString& key = notification.key;
    // Shown anew: a close asked for while the earlier one was on its way no longer applies.
    m_closeOnArrival.remove(key);
    QStringList actions;
    actions.reserve(notification.actions.size() * 2);
    for (const NotificationAction& action : notification.actions) {
        actions << action.key << action.label;
    }
    const QVariantMap hints = {
        {u"desktop-entry"_s, QStringLiteral(EPHEMORA_APP_ID)},
        {u"sound-name"_s, u"message-new-instant"_s},
    };
    // The one still on screen under this key is replaced rather than doubled.
    const uint replacesId = m_idByKey.value(key, 0);

    QDBusPendingReply<uint> reply = m_proxy->Notify(
        u"Ephemora"_s, replacesId, QStringLiteral(EPHEMORA_APP_ID), notification.title,
        m_bodyMarkup ? escapeMarkup(notification.body) : notification.body, actions, hints,
        neverExpires);

    auto* watcher = watchAnswer(reply, this);
    if (!watcher) {
        answerLater(key, false);
        return;
    }
    ++m_waiting[key];
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> answer = *w;
                const bool lastWaiting = --m_waiting[key] == 0;
                if (lastWaiting) {
                    m_waiting.remove(key);
                }
                // No server, or one that failed.
                if (answer.isError() || answer.value() == 0) {
                    emit delivered(key, false);
                    return;
                }
                // The bus hands a call to the name's owner, so the answer names that owner: it
                // may arrive before the question of who owns the name has been answered.
                const QString server = answer.reply().service();
                if (m_owner.isEmpty()) {
                    setOwner(server);
                }
                // A server that has since been replaced took it, and took it away again.
                if (server != m_owner) {
                    emit delivered(key, false);
                    return;
                }
                const uint id = answer.value();
                if (lastWaiting && m_closeOnArrival.remove(key)) {
                    m_proxy->CloseNotification(id);
                    emit delivered(key, true);
                    return;
                }
                const uint previous = m_idByKey.value(key, 0);
                if (previous != 0 && previous != id) {
                    m_keyById.remove(previous);
                }
                m_keyById.insert(id, key);
                m_idByKey.insert(key, id);
                emit delivered(key, true);
            });
}

void FreedesktopNotificationService::close(const QString& key)
{
    if (m_waiting.contains(key)) {
        m_closeOnArrival.insert(key);
    }
    const uint id = m_idByKey.take(key);
    if (id == 0) {
        return;
    }
    m_keyById.remove(id);
    // The answer is of no use; the server's NotificationClosed for it names an id we no
    // longer know.
    m_proxy->CloseNotification(id);
}

void FreedesktopNotificationService::answerLater(const QString& key, bool shown)
{
    QMetaObject::invokeMethod(
        this, [this, key, shown] { emit delivered(key, shown); }, Qt::QueuedConnection);
}

bool FreedesktopNotificationService::sentByServer() const
{
    if (!calledFromDBus()) {
        return false;
    }
    const QString sender = message().service();
    return !sender.isEmpty() && sender == m_owner;
}

void FreedesktopNotificationService::handleActionInvoked(uint id, const QString& actionKey)
{
    if (!sentByServer()) {
        return;
    }
    const auto key = m_keyById.constFind(id);
    if (key == m_keyById.constEnd()) {
        return;
    }
    emit actionInvoked(*key, actionKey);
}

void FreedesktopNotificationService::handleNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    if (!sentByServer()) {
        return;
    }
    const auto key = m_keyById.constFind(id);
    if (key == m_keyById.constEnd()) {
        return;
    }
    const QString closedKey = *key;
    forget(id);
    emit closed(closedKey);
}

void FreedesktopNotificationService::forget(uint id)
{
    const QString key = m_keyById.take(id);
    const auto current = m_idByKey.constFind(key);
    if (current != m_idByKey.constEnd() && *current == id) {
        m_idByKey.erase(current);
    }
}

void FreedesktopNotificationService::setOwner(const QString& owner)
{
    if (owner == m_owner) {
        return;
    }
    m_owner = owner;
    ++m_ownerGeneration;
    // A new server knows none of the old one's notifications, and the old one's are gone.
    const QList<QString> gone = m_idByKey.keys();
    m_keyById.clear();
    m_idByKey.clear();
    m_bodyMarkup = true;
    m_actions = true;
    m_defaultAsButton = false;
    if (!m_owner.isEmpty()) {
        fetchCapabilities();
        fetchServerInformation();
    }
    for (const QString& key : gone) {
        emit closed(key);
    }
}

void FreedesktopNotificationService::fetchOwner()
{
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"GetNameOwner"_s);
    question << QString::fromLatin1(serviceName);
    auto* watcher = watchAnswer(m_connection.asyncCall(question), this);
    if (!watcher) {
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_ownerGeneration](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QString> answer = *w;
                // A change of owner seen meanwhile is newer than this answer.
                if (answer.isError() || generation != m_ownerGeneration) {
                    return;
                }
                setOwner(answer.value());
            });
}

void FreedesktopNotificationService::fetchCapabilities()
{
    auto* watcher = watchAnswer(m_proxy->GetCapabilities(), this);
    if (!watcher) {
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> answer = *w;
        if (answer.isError() || answer.reply().service() != m_owner) {
            return;
        }
        m_bodyMarkup = answer.value().contains(u"body-markup"_s);
        m_actions = answer.value().contains(u"actions"_s);
    });
}

void FreedesktopNotificationService::fetchServerInformation()
{
    auto* watcher = watchAnswer(m_proxy->GetServerInformation(), this);
    if (!watcher) {
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QString, QString, QString, QString> answer = *w;
        if (answer.isError() || answer.reply().service() != m_owner) {
            return;
        }
        // XFCE's daemon shows the default action as a button and dismisses on a click.
        const QString name = answer.argumentAt<0>();
        const QString vendor = answer.argumentAt<1>();
        m_defaultAsButton = name.contains(u"xfce"_s, Qt::CaseInsensitive) ||
                            vendor.contains(u"xfce"_s, Qt::CaseInsensitive);
    });
}
