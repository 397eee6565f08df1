// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/FreedesktopNotificationService.h"

#include "NotificationsProxy.h"
#include "core/text/Localized.h"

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

QString FreedesktopNotificationService::warningIdentifier(const QString& itemId)
{
    return u"ephemora-warning-"_s + itemId;
}

void FreedesktopNotificationService::requestAuthorization()
{
    fetchCapabilities();
}

void FreedesktopNotificationService::sendWarning(const EphemoraItem& item, qint64 minutes)
{
    const QString body = Localized::warningBody(item.displayName, minutes);
    const QStringList actions = {u"default"_s, Localized::openEphemora()};
    const QVariantMap hints = {
        {u"desktop-entry"_s, QStringLiteral(EPHEMORA_APP_ID)},
        {u"sound-name"_s, u"message-new-instant"_s},
    };
    // A warning about the same item that is still on screen is replaced rather than doubled.
    const uint replacesId = m_idByItem.value(item.id, 0);

    QDBusPendingReply<uint> reply = m_proxy->Notify(
        u"Ephemora"_s, replacesId, QStringLiteral(EPHEMORA_APP_ID), Localized::notificationTitle(),
        m_bodyMarkup ? escapeMarkup(body) : body, actions, hints, -1);

    auto* watcher = watchAnswer(reply, this);
    if (!watcher) {
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, itemId = item.id](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> answer = *w;
                // No server, or one that failed: the warning is lost, as with a refused permission.
                if (answer.isError()) {
                    return;
                }
                // The bus hands a call to the name's owner, so the answer names that owner: it
                // may arrive before the question of who owns the name has been answered.
                const QString server = answer.reply().service();
                if (m_owner.isEmpty()) {
                    setOwner(server);
                }
                // An answer from a server that has since been replaced names nothing of the new
                // one.
                if (server != m_owner) {
                    return;
                }
                const uint id = answer.value();
                if (id == 0) {
                    return;
                }
                m_warnings.insert(id, {warningIdentifier(itemId), itemId});
                m_idByItem.insert(itemId, id);
            });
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
    // Only one action is offered; whichever key the server reports, it is a click on the warning.
    Q_UNUSED(actionKey);
    if (!sentByServer()) {
        return;
    }
    const auto warning = m_warnings.constFind(id);
    if (warning == m_warnings.constEnd()) {
        return;
    }
    const QString itemId = warning->itemId;
    emit warningActivated(itemId);
}

void FreedesktopNotificationService::handleNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    if (!sentByServer()) {
        return;
    }
    forget(id);
}

void FreedesktopNotificationService::forget(uint id)
{
    const auto warning = m_warnings.constFind(id);
    if (warning == m_warnings.constEnd()) {
        return;
    }
    const auto current = m_idByItem.constFind(warning->itemId);
    if (current != m_idByItem.constEnd() && *current == id) {
        m_idByItem.erase(current);
    }
    m_warnings.erase(warning);
}

void FreedesktopNotificationService::setOwner(const QString& owner)
{
    if (owner == m_owner) {
        return;
    }
    m_owner = owner;
    ++m_ownerGeneration;
    // A new server knows none of the old one's notifications.
    m_warnings.clear();
    m_idByItem.clear();
    m_bodyMarkup = true;
    if (!m_owner.isEmpty()) {
        fetchCapabilities();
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
    });
}
