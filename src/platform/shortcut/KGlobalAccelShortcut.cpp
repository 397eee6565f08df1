// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/KGlobalAccelShortcut.h"

#include "core/desktop/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

namespace {

// The service's flags for setShortcut.
constexpr uint isDefault = 1;
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;

QString componentName()
{
    return QStringLiteral(EPHEMORA_APP_ID);
}

} // namespace

KGlobalAccelShortcut::KGlobalAccelShortcut(const QDBusConnection& connection, Handler handler,
                                           QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_handler(std::move(handler))
{
}

KGlobalAccelShortcut::~KGlobalAccelShortcut()
{
    release();
}

QStringList KGlobalAccelShortcut::actionId() const
{
    // Component and action, each as a name for the program and one for the user.
    return {componentName(), QLatin1String(actionName), u"Ephemora"_s, u"Add selection"_s};
}

void KGlobalAccelShortcut::take()
{
    if (m_taken) {
        return;
    }
    m_taken = true;
    auto call = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(service), QLatin1String(path), QLatin1String(interfaceName), method);
        message.setArguments(arguments);
        return m_connection.asyncCall(message);
    };
    const QList<int> keys{QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Y)[0].toCombined()};
    call(u"doRegister"_s, {actionId()});
    call(u"setShortcut"_s, {actionId(), QVariant::fromValue(keys), isDefault | noAutoloading});
    // Without noAutoloading the service keeps a key the user chose over ours.
    call(u"setShortcut"_s, {actionId(), QVariant::fromValue(keys), setPresent});

    auto* watcher = new QDBusPendingCallWatcher(call(u"getComponent"_s, {componentName()}), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            Log::write(u"Ephemora hot key unavailable: "_s + reply.error().message());
            return;
        }
        if (m_taken) {
            listen(reply.value().path());
        }
    });
}

void KGlobalAccelShortcut::listen(const QString& componentPath)
{
    stopListening();
    if (m_connection.connect(QLatin1String(service), componentPath,
                             QLatin1String(componentInterface), u"globalShortcutPressed"_s, this,
                             SLOT(handlePressed(QString, QString, qlonglong)))) {
        m_componentPath = componentPath;
    }
}

void KGlobalAccelShortcut::stopListening()
{
    if (m_componentPath.isEmpty()) {
        return;
    }
    m_connection.disconnect(QLatin1String(service), m_componentPath,
                            QLatin1String(componentInterface), u"globalShortcutPressed"_s, this,
                            SLOT(handlePressed(QString, QString, qlonglong)));
    m_componentPath.clear();
}

void KGlobalAccelShortcut::release()
{
    if (!m_taken) {
        return;
    }
    m_taken = false;
    stopListening();
    // The action stays known to the desktop (with the user's key), only inactive.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                       QLatin1String(interfaceName), u"setInactive"_s);
    message.setArguments({actionId()});
    m_connection.call(message, QDBus::NoBlock);
}

void KGlobalAccelShortcut::handlePressed(const QString& component, const QString& action, qlonglong)
{
    if (component != componentName() || action != QLatin1String(actionName)) {
        return;
    }
    // Not from inside the D-Bus dispatch: the handler may run an event loop of its own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_taken && m_handler) {
                m_handler();
            }
        },
        Qt::QueuedConnection);
}
