// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/PortalGlobalShortcut.h"

#include "core/base/Log.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of BindShortcuts' list: an id and its properties, D-Bus type (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

const QString requestInterface = u"org.freedesktop.portal.Request"_s;

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut(const QDBusConnection& connection, Handler handler,
                                           QObject* parent)
    : GlobalShortcut(std::move(handler), parent)
    , m_connection(connection)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // QtDBus finds a slot's parameter types by name: unknown ones make connect() fail quietly.
    qRegisterMetaType<QDBusObjectPath>();
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    // Whoever listens may be gone already.
    setStatusHandler({});
    release();
}

QString PortalGlobalShortcut::requestPath(const QString& token) const
{
    // The portal names a request after the caller's unique name, ":1.42" becoming "1_42".
    QString sender = m_connection.baseService();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0);
    sender.replace(u'.', u'_');
    return QLatin1String(path) + u"/request/"_s + sender + u'/' + token;
}

void PortalGlobalShortcut::request(const QString& method, QVariantList arguments,
                                   const char* responseSlot)
{
    const QString token = u"ephemora"_s + QString::number(++m_tokenCounter);
    // Listen before asking, so that a quick answer is not missed.
    if (!m_pendingRequest.isEmpty()) {
        m_connection.disconnect(QLatin1String(service), m_pendingRequest, requestInterface,
                                u"Response"_s, this, m_pendingSlot);
    }
    m_pendingRequest = requestPath(token);
    m_pendingSlot = responseSlot;
    m_connection.connect(QLatin1String(service), m_pendingRequest, requestInterface, u"Response"_s,
                         this, responseSlot);

    QVariantMap options = arguments.takeLast().toMap();
    options.insert(u"handle_token"_s, token);
    arguments.append(options);

    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(service), QLatin1String(path), QLatin1String(interfaceName), method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (watcher->isError() && generation == m_generation) {
            fail(watcher->error().message());
        }
    });
}

void PortalGlobalShortcut::take()
{
    if (m_taken) {
        return;
    }
    m_taken = true;
    ++m_generation;
    setStatus(Status::Asking);
    m_connection.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interfaceName),
                         u"Activated"_s, this,
                         SLOT(handleActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    const QVariantMap options{{u"session_handle_token"_s, u"ephemora"_s}};
    request(u"CreateSession"_s, {options}, SLOT(handleSessionCreated(uint, QVariantMap)));
}

void PortalGlobalShortcut::handleSessionCreated(uint response, const QVariantMap& results)
{
    if (!m_taken) {
        return;
    }
    if (response != 0) {
        fail(u"the desktop portal refused a shortcut session"_s);
        return;
    }
    const QVariant handle = results.value(u"session_handle"_s);
    m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                    ? handle.value<QDBusObjectPath>().path()
                    : handle.toString();
    if (m_session.isEmpty()) {
        fail(u"the desktop portal gave no shortcut session"_s);
        return;
    }
    const QList<PortalShortcut> shortcuts{
        {QLatin1String(shortcutId),
         {{u"description"_s, u"Add the file manager's selection to Ephemora"_s},
          {u"preferred_trigger"_s, u"LOGO+SHIFT+y"_s}}}};
    request(u"BindShortcuts"_s,
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
             QString(), QVariantMap()},
            SLOT(handleBound(uint, QVariantMap)));
}

void PortalGlobalShortcut::handleBound(uint response, const QVariantMap&)
{
    if (!m_taken) {
        return;
    }
    if (response != 0) {
        // The user declined the key in the portal's dialogue: no hot key, as asked.
        fail(u"the shortcut was not confirmed in the desktop portal"_s);
        return;
    }
    setStatus(Status::Taken);
}

void PortalGlobalShortcut::handleActivated(const QDBusObjectPath& session, const QString& shortcut,
                                           qulonglong, const QVariantMap&)
{
    if (!m_taken || session.path() != m_session || shortcut != QLatin1String(shortcutId)) {
        return;
    }
    reportPress();
}

void PortalGlobalShortcut::fail(const QString& reason)
{
    if (!m_reported) {
        m_reported = true;
        Log::write(u"Ephemora hot key unavailable: "_s + reason);
    }
    setStatus(Status::Unavailable);
}

void PortalGlobalShortcut::closeSession()
{
    if (m_session.isEmpty()) {
        return;
    }
    const QDBusMessage close = QDBusMessage::createMethodCall(
        QLatin1String(service), m_session, u"org.freedesktop.portal.Session"_s, u"Close"_s);
    m_connection.call(close, QDBus::NoBlock);
    m_session.clear();
}

void PortalGlobalShortcut::release()
{
    if (!m_taken) {
        return;
    }
    m_taken = false;
    ++m_generation;
    setStatus(Status::Released);
    m_connection.disconnect(
        QLatin1String(service), QLatin1String(path), QLatin1String(interfaceName), u"Activated"_s,
        this, SLOT(handleActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    if (!m_pendingRequest.isEmpty()) {
        m_connection.disconnect(QLatin1String(service), m_pendingRequest, requestInterface,
                                u"Response"_s, this, m_pendingSlot);
        m_pendingRequest.clear();
    }
    closeSession();
}
