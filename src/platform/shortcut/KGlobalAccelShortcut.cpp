// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/KGlobalAccelShortcut.h"

#include "core/base/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

namespace {

// The service's flags for setShortcut (KGlobalAccel's SetShortcutFlag values).
constexpr uint setPresent = 2;
constexpr uint isDefault = 8;

QString componentName()
{
    return QStringLiteral(EPHEMORA_APP_ID);
}

} // namespace

KGlobalAccelShortcut::KGlobalAccelShortcut(const QDBusConnection& connection, Handler handler,
                                           QObject* parent)
    : GlobalShortcut(std::move(handler), parent)
    , m_connection(connection)
{
}

KGlobalAccelShortcut::~KGlobalAccelShortcut()
{
    // Whoever listens may be gone already.
    setStatusHandler({});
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
    setStatus(Status::Asking);
    // Listening starts before the action is made active: the service reports a press as soon as
    // the key is active, which may be before it has told us the component's path.
    if (!startListening()) {
        Log::write(u"Ephemora hot key unavailable: the presses of the desktop's shortcut service "
                   u"cannot be received"_s);
        setStatus(Status::Unavailable);
        return;
    }
    auto call = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(service), QLatin1String(path), QLatin1String(interfaceName), method);
        message.setArguments(arguments);
        return m_connection.asyncCall(message);
    };
    const QList<int> keys{QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Y)[0].toCombined()};
    call(u"doRegister"_s, {actionId()});
    // Without NoAutoloading the service keeps the key it already knows for the action (the
    // user's choice in the desktop's settings, or none if they cleared it) and takes ours only
    // for an action it has never seen.
    call(u"setShortcut"_s, {actionId(), QVariant::fromValue(keys), setPresent});
    // Recorded as the default, which the settings' "Reset" goes back to.
    call(u"setShortcut"_s, {actionId(), QVariant::fromValue(keys), isDefault});

    auto* watcher = new QDBusPendingCallWatcher(call(u"getComponent"_s, {componentName()}), this);
    const quint64 generation = ++m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (!m_taken || generation != m_generation) {
            return;
        }
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            Log::write(u"Ephemora hot key unavailable: "_s + reply.error().message());
            setStatus(Status::Unavailable);
            return;
        }
        // The presses are heard already; the answer says the service knows the component.
        setStatus(Status::Taken);
    });
}

bool KGlobalAccelShortcut::startListening()
{
    // Any path of the service's: the press itself names the component and the action.
    m_listening = m_listening || m_connection.connect(
                                     QLatin1String(service), QString(),
                                     QLatin1String(componentInterface), u"globalShortcutPressed"_s,
                                     this, SLOT(handlePressed(QString, QString, qlonglong)));
    return m_listening;
}

void KGlobalAccelShortcut::stopListening()
{
    if (m_listening) {
        m_connection.disconnect(QLatin1String(service), QString(),
                                QLatin1String(componentInterface), u"globalShortcutPressed"_s, this,
                                SLOT(handlePressed(QString, QString, qlonglong)));
        m_listening = false;
    }
}

void KGlobalAccelShortcut::release()
{
    if (!m_taken) {
        return;
    }
    m_taken = false;
    ++m_generation;
    stopListening();
    // A service that never answered is not woken again just to be told.
    const bool reached = status() != Status::Unavailable;
    setStatus(Status::Released);
    if (!reached) {
        return;
    }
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
    reportPress();
}
