// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/SingleInstance.h"

#include "core/base/Log.h"
#include "core/files/FileUris.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString applicationInterface = u"org.freedesktop.Application"_s;

QDBusMessage applicationCall(const QString& applicationId, const QString& method)
{
    return QDBusMessage::createMethodCall(applicationId, SingleInstance::objectPath(applicationId),
                                          applicationInterface, method);
}

// The desktop's leave to take the focus, handed on to the next window we show: Qt's Wayland
// plugin spends XDG_ACTIVATION_TOKEN on the next activation of a window.
void takeActivationToken(const QVariantMap& platformData)
{
    const QString token = platformData.value(SingleInstance::activationTokenKey).toString();
    if (!token.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    }
}

} // namespace

// The org.freedesktop.Application interface on the primary instance's object.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance* owner)
        : QDBusAbstractAdaptor(owner)
        , m_owner(owner)
    {
    }

public slots:
    void Activate(const QVariantMap& platformData)
    {
        takeActivationToken(platformData);
        emit m_owner->activateRequested();
    }

    void Open(const QStringList& uris, const QVariantMap& platformData)
    {
        Q_UNUSED(platformData);
        const QStringList paths = SingleInstance::pathsForUris(uris);
        if (paths.isEmpty()) {
            return;
        }
        m_owner->m_refused.clear();
        emit m_owner->openRequested(paths);
        const QStringList refused = std::exchange(m_owner->m_refused, {});
        if (!refused.isEmpty()) {
            m_owner->sendErrorReply(QLatin1String(SingleInstance::ownDataError),
                                    SingleInstance::urisForPaths(refused).join(u'\n'));
        }
    }

    // The actions take no parameter; a name we do not offer is refused and does nothing.
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData)
    {
        Q_UNUSED(parameter);
        if (!SingleInstance::actions().contains(actionName)) {
            // The call's context lives on the object the adaptor serves.
            m_owner->sendErrorReply(QDBusError::InvalidArgs,
                                    u"Ephemora has no action named \""_s + actionName + u'"');
            return;
        }
        takeActivationToken(platformData);
        emit m_owner->actionActivated(actionName);
    }

private:
    SingleInstance* m_owner;
};

SingleInstance::SingleInstance(QString applicationId, const QDBusConnection& connection,
                               QObject* parent)
    : QObject(parent)
    , m_applicationId(std::move(applicationId))
    , m_connection(connection)
{
    new ApplicationAdaptor(this);
}

SingleInstance::~SingleInstance()
{
    if (m_role == Role::Primary) {
        m_connection.unregisterService(m_applicationId);
    }
    if (m_objectRegistered) {
        m_connection.unregisterObject(objectPath(m_applicationId));
    }
}

SingleInstance::Role SingleInstance::acquire()
{
    if (m_role == Role::Primary) {
        return m_role;
    }
    if (!m_connection.isConnected() || !m_connection.interface()) {
        Log::write(u"Ephemora single instance: no session bus, running on its own"_s);
        return m_role = Role::Standalone;
    }
    if (!m_objectRegistered) {
        m_objectRegistered = m_connection.registerObject(objectPath(m_applicationId), this,
                                                         QDBusConnection::ExportAdaptors);
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_connection.interface()->registerService(m_applicationId,
                                                  QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        Log::write(u"Ephemora single instance: "_s + reply.error().message());
        return m_role = Role::Standalone;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return m_role = Role::Primary;
    }
    if (m_objectRegistered) {
        m_connection.unregisterObject(objectPath(m_applicationId));
        m_objectRegistered = false;
    }
    return m_role = Role::Secondary;
}

QString SingleInstance::objectPath(const QString& applicationId)
{
    QString path = u"/"_s + applicationId;
    path.replace(u'.', u'/');
    path.replace(u'-', u'_');
    return path;
}

QStringList SingleInstance::urisForPaths(const QStringList& paths)
{
    QStringList uris;
    uris.reserve(paths.size());
    for (const QString& path : paths) {
        const QByteArray uri = FileUris::fromLocalPath(path);
        if (!uri.isEmpty()) {
            uris.append(QString::fromLatin1(uri));
        }
    }
    return uris;
}

QStringList SingleInstance::pathsForUris(const QStringList& uris)
{
    QStringList paths;
    paths.reserve(uris.size());
    for (const QString& uri : uris) {
        if (uri.startsWith(u'/')) {
            paths.append(uri);
            continue;
        }
        if (std::optional<QString> path = FileUris::localPath(uri)) {
            paths.append(*path);
        }
    }
    return paths;
}

QStringList SingleInstance::actions()
{
    return {QLatin1String(addSelectionAction)};
}

QVariantMap SingleInstance::platformDataFromEnvironment()
{
    QVariantMap data;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty()) {
        data.insert(activationTokenKey, token);
    }
    return data;
}

QStringList SingleInstance::refusedAsOwnData(const QDBusError& error)
{
    if (error.name() != QLatin1String(ownDataError)) {
        return {};
    }
    return pathsForUris(error.message().split(u'\n', Qt::SkipEmptyParts));
}

QDBusPendingCall SingleInstance::callOpen(const QDBusConnection& connection,
                                          const QString& applicationId, const QStringList& paths,
                                          const QVariantMap& platformData)
{
    QDBusMessage call = applicationCall(applicationId, u"Open"_s);
    call.setArguments({urisForPaths(paths), platformData});
    return QDBusConnection(connection).asyncCall(call);
}

QDBusPendingCall SingleInstance::callActivate(const QDBusConnection& connection,
                                              const QString& applicationId,
                                              const QVariantMap& platformData)
{
    QDBusMessage call = applicationCall(applicationId, u"Activate"_s);
    call.setArguments({platformData});
    return QDBusConnection(connection).asyncCall(call);
}

QDBusPendingCall SingleInstance::callActivateAction(const QDBusConnection& connection,
                                                    const QString& applicationId,
                                                    const QString& actionName,
                                                    const QVariantMap& platformData)
{
    QDBusMessage call = applicationCall(applicationId, u"ActivateAction"_s);
    call.setArguments({actionName, QVariantList(), platformData});
    return QDBusConnection(connection).asyncCall(call);
}

#include "SingleInstance.moc"
