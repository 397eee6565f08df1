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

// A call that never starts a server: where several are installed, the first one started keeps
// the name, and a Plasma session would then never show Plasma's own notifications.
QDBusMessage probeCall(const QString& destination, const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        destination, QString::fromLatin1(FreedesktopNotificationService::objectPath),
        notificationsInterface, method);
    call.setAutoStartService(false);
    return call;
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
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                // An owner we had not heard of yet may leave before its arrival is known.
                if (m_owner.isEmpty() && !oldOwner.isEmpty()) {
                    dropNotifications();
                }
                setOwner(newOwner);
            });
    fetchOwner();

    // Any sender may emit these; the slots keep only what the server itself sends.
    m_connection.connect(QString(), path, notificationsInterface, u"ActionInvoked"_s, this,
                         SLOT(handleActionInvoked(uint, QString)));
    m_connection.connect(QString(), path, notificationsInterface, u"NotificationClosed"_s, this,
                         SLOT(handleNotificationClosed(uint, uint)));
}

FreedesktopNotificationService::~FreedesktopNotificationService() = default;

FreedesktopNotificationService::Habits
FreedesktopNotificationService::habitsOf(const QString& name, const QString& vendor)
{
    const auto is = [&](QStringView word) {
        return name.contains(word, Qt::CaseInsensitive) ||
               vendor.contains(word, Qt::CaseInsensitive);
    };
    // XFCE's daemon shows the default action as a button and only dismisses on a click;
    // lxqt-notificationd shows the button and also invokes it on a click.
    if (is(u"xfce")) {
        return {true, BodyClick::Dismisses};
    }
    if (is(u"lxqt")) {
        return {true, BodyClick::InvokesDefault};
    }
    // dunst's stock mouse bindings: the left button closes, the middle one invokes.
    if (is(u"dunst")) {
        return {false, BodyClick::MiddleClickInvokesDefault};
    }
    if (is(u"plasma") || is(u"kde") || is(u"gnome") || is(u"mako")) {
        return {false, BodyClick::InvokesDefault};
    }
    return {};
}

void FreedesktopNotificationService::requestAuthorization()
{
    // Without a server there is nothing to ask; one that comes up is asked then, as is one
    // being asked now.
    if (!m_owner.isEmpty() && m_probesWaiting == 0) {
        probeServer();
    }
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

    // Sent to the well-known name, so that a warning may start a server launched on demand.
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
    const bool ownerKnown = !m_owner.isEmpty();
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, ownerKnown, generation = m_ownerGeneration](QDBusPendingCallWatcher* w) {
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
                if (!takenByOwner(ownerKnown, generation)) {
                    // A server that has since been replaced took it, and took it away again.
                    emit delivered(key, false);
                    return;
                }
                const uint id = answer.value();
                if (lastWaiting && m_closeOnArrival.remove(key)) {
                    closeOnServer(id);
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

bool FreedesktopNotificationService::takenByOwner(bool ownerKnown, quint64 generation)
{
    // Qt does not always say who sent an answer (6.8 leaves it empty), so the server is told by
    // the changes of owner seen since the call: the bus hands a call to the name's owner, and
    // reports a new owner before that owner can answer anything.
    if (generation == m_ownerGeneration) {
        if (m_owner.isEmpty()) {
            // Someone owns the name without our having heard of it yet: ask.
            fetchOwner();
        }
        return true;
    }
    // Sent while no owner was known: taken by the one that came up (or was started for it)
    // then, provided none has followed.
    return !ownerKnown && generation + 1 == m_ownerGeneration && !m_owner.isEmpty();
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
    // The server's NotificationClosed for it names an id we no longer know.
    closeOnServer(id);
}

void FreedesktopNotificationService::closeOnServer(uint id)
{
    // Only the server that showed it can take it away; none is started for that.
    QDBusMessage call = probeCall(m_owner.isEmpty() ? QString::fromLatin1(serviceName) : m_owner,
                                  u"CloseNotification"_s);
    call << id;
    // The answer is of no use.
    m_connection.send(call);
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
    // A signal, unlike an answer, carries its sender's unique name.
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

void FreedesktopNotificationService::dropNotifications()
{
    // A new server knows none of the old one's notifications, and the old one's are gone.
    const QList<QString> gone = m_idByKey.keys();
    m_keyById.clear();
    m_idByKey.clear();
    for (const QString& key : gone) {
        emit lost(key);
    }
}

void FreedesktopNotificationService::setOwner(const QString& owner)
{
    if (owner == m_owner) {
        return;
    }
    // Notifications taken while no owner was known are the first owner's.
    const bool replaced = !m_owner.isEmpty();
    m_owner = owner;
    ++m_ownerGeneration;
    m_bodyMarkup = true;
    m_actions = true;
    m_habits = {};
    if (replaced) {
        dropNotifications();
    }
    // With the server gone, warnings wait for the next one, or for the tick (whose warning may
    // start one) rather than starting one at once.
    m_known = m_owner.isEmpty();
    if (!m_owner.isEmpty()) {
        probeServer();
    }
}

void FreedesktopNotificationService::fetchOwner()
{
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"GetNameOwner"_s);
    question << QString::fromLatin1(serviceName);
    question.setAutoStartService(false);
    auto* watcher = watchAnswer(m_connection.asyncCall(question), this);
    if (!watcher) {
        m_known = true; // no bus: there is nothing to find out
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_ownerGeneration](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QString> answer = *w;
                // A change of owner seen meanwhile is newer than this answer.
                if (generation != m_ownerGeneration) {
                    return;
                }
                if (answer.isError()) {
                    // Nobody owns the name: a warning may start a server launched on demand.
                    if (!m_known) {
                        m_known = true;
                        emit serverKnown();
                    }
                    return;
                }
                setOwner(answer.value());
            });
}

void FreedesktopNotificationService::probeServer()
{
    // Asked of the owner's unique name, so the answers are the owner's own; both together
    // tell what a warning may say.
    const quint64 generation = m_ownerGeneration;
    m_probesWaiting = 2;
    const auto answered = [this, generation](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (generation != m_ownerGeneration) {
            return false;
        }
        if (--m_probesWaiting == 0) {
            // After the handler has taken what it says.
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation == m_ownerGeneration) {
                        m_known = true;
                        emit serverKnown();
                    }
                },
                Qt::QueuedConnection);
        }
        return !w->isError();
    };

    auto* capabilities =
        watchAnswer(m_connection.asyncCall(probeCall(m_owner, u"GetCapabilities"_s)), this);
    auto* information =
        watchAnswer(m_connection.asyncCall(probeCall(m_owner, u"GetServerInformation"_s)), this);
    if (!capabilities || !information) {
        delete capabilities;
        delete information;
        m_probesWaiting = 0;
        m_known = true;
        return;
    }
    connect(capabilities, &QDBusPendingCallWatcher::finished, this,
            [this, answered](QDBusPendingCallWatcher* w) {
                if (!answered(w)) {
                    return;
                }
                const QStringList what = QDBusPendingReply<QStringList>(*w).value();
                m_bodyMarkup = what.contains(u"body-markup"_s);
                m_actions = what.contains(u"actions"_s);
            });
    connect(information, &QDBusPendingCallWatcher::finished, this,
            [this, answered](QDBusPendingCallWatcher* w) {
                if (!answered(w)) {
                    return;
                }
                const QDBusPendingReply<QString, QString, QString, QString> answer = *w;
                m_habits = habitsOf(answer.argumentAt<0>(), answer.argumentAt<1>());
            });
}
