// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/PortalColorScheme.h"

#include "core/base/Log.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appearance = u"org.freedesktop.appearance"_s;
const QString colorScheme = u"color-scheme"_s;
// A portal that is slow to start must not leave the question open for long.
constexpr int readTimeoutMs = 5000;

} // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    // QtDBus finds a slot's parameter types by name, and a type the process has not used yet
    // is unknown to it: the subscription below would fail without a word.
    qRegisterMetaType<QDBusVariant>();
}

void PortalColorScheme::start()
{
    if (!m_connection.connect(QLatin1String(service), QLatin1String(path),
                              QLatin1String(interfaceName), u"SettingChanged"_s, this,
                              SLOT(onSettingChanged(QString, QString, QDBusVariant)))) {
        Log::write(u"Ephemora cannot follow the desktop's dark or light style: "_s +
                   m_connection.lastError().message());
    }
    QDBusMessage read = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                                       QLatin1String(interfaceName), u"Read"_s);
    read.setArguments({appearance, colorScheme});
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(read, readTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // No portal, or one without the setting: the platform's own look stands. A change
        // heard meanwhile is newer than this answer.
        if (!reply.isError() && !m_heardChange) {
            setScheme(fromValue(reply.value().variant()));
        }
    });
}

ColorScheme PortalColorScheme::fromValue(const QVariant& value)
{
    // Read answers with the value in a variant of its own (and the version of 1.16 in two).
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>()) {
        inner = inner.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    if (!ok) {
        return ColorScheme::NoPreference;
    }
    switch (number) {
    case 1:
        return ColorScheme::PreferDark;
    case 2:
        return ColorScheme::PreferLight;
    default:
        return ColorScheme::NoPreference;
    }
}

void PortalColorScheme::onSettingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value)
{
    if (group != appearance || key != colorScheme) {
        return;
    }
    m_heardChange = true;
    setScheme(fromValue(value.variant()));
}

void PortalColorScheme::setScheme(ColorScheme scheme)
{
    if (scheme == m_scheme) {
        return;
    }
    m_scheme = scheme;
    emit changed(scheme);
}
