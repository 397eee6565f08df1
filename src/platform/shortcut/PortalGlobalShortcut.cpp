// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/PortalGlobalShortcut.h"

#include "core/base/Log.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>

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

QDBusConnection PortalGlobalShortcut::ownConnection()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"ephemora-hot-key"_s);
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
    if (m_registryAsked) {
        createSession();
        return;
    }
    // Once a connection: the portal keeps the app id for as long as the connection lasts.
    m_registryAsked = true;
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                       QLatin1String(registryInterface), u"Register"_s);
    message.setArguments({QStringLiteral(EPHEMORA_APP_ID), QVariantMap()});
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation) {
            return;
        }
        const QDBusError::ErrorType error = watcher->error().type();
        // Portals older than the registry go on as before, and so does one that cannot be
        // reached (the session then fails with the reason).
        if (watcher->isError() && error != QDBusError::UnknownMethod &&
            error != QDBusError::UnknownInterface && error != QDBusError::UnknownObject &&
            error != QDBusError::ServiceUnknown) {
            m_registrationError = watcher->error().message();
        }
        createSession();
    });
}

void PortalGlobalShortcut::createSession()
{
    const QVariantMap options{{u"session_handle_token"_s, u"ephemora"_s}};
    request(u"CreateSession"_s, {options}, SLOT(handleSessionCreated(uint, QVariantMap)));
}

void PortalGlobalShortcut::handleSessionCreated(uint response, const QVariantMap& results)
{
    if (!m_taken) {
        return;
    }
    if (response != 0) {
        refuse(response, u"a shortcut session"_s);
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

void PortalGlobalShortcut::handleBound(uint response, const QVariantMap& results)
{
    if (!m_taken) {
        return;
    }
    // The shortcuts the portal bound. A list that holds ours settles it whatever the code says:
    // GNOME 48's portal answers 2 on success too, with the list it gives only on success.
    const QVariant bound = results.value(u"shortcuts"_s);
    const auto list = qdbus_cast<QList<PortalShortcut>>(bound);
    const bool ours = std::any_of(list.begin(), list.end(), [](const PortalShortcut& one) {
        return one.id == QLatin1String(shortcutId);
    });
    if (ours) {
        setStatus(Status::Taken);
        return;
    }
    if (response != 0) {
        refuse(response, u"the shortcut"_s);
        return;
    }
    // A portal that leaves the list out is taken at its word.
    if (bound.isValid()) {
        fail(u"the desktop portal answered without binding the shortcut"_s, Refusal::NotConfirmed);
        return;
    }
    setStatus(Status::Taken);
}

void PortalGlobalShortcut::refuse(uint response, const QString& what)
{
    // The portal's Response codes: 1, the user cancelled; 2, ended some other way.
    switch (response) {
    case 1:
        fail(u"the user declined "_s + what + u" in the desktop portal's dialogue"_s,
             Refusal::UserDeclined);
        return;
    case 2:
        // GNOME 48's portal answers 2 also when the user cancels its dialogue.
        fail(u"the desktop portal refused "_s + what +
                 u" (or, on GNOME, its dialogue was cancelled)"_s +
                 (m_registrationError.isEmpty()
                      ? QString()
                      : u"; registering the app id failed: "_s + m_registrationError),
             Refusal::ServiceRefused);
        return;
    default:
        break;
    }
    fail(u"the desktop portal did not confirm "_s + what + u" (response "_s +
             QString::number(response) + u')',
         Refusal::NotConfirmed);
}

void PortalGlobalShortcut::handleActivated(const QDBusObjectPath& session, const QString& shortcut,
                                           qulonglong, const QVariantMap&)
{
    if (!m_taken || session.path() != m_session || shortcut != QLatin1String(shortcutId)) {
        return;
    }
    reportPress();
}

void PortalGlobalShortcut::fail(const QString& reason, Refusal refusal)
{
    if (!m_reported) {
        m_reported = true;
        Log::write(u"Ephemora hot key unavailable: "_s + reason);
    }
    setStatus(Status::Unavailable, refusal);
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
