// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DesktopNotice.h"

#include "app/ApplicationInfo.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace DesktopNotice {

namespace {

QDBusMessage notice(const QString& summary, const QString& body)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.freedesktop.Notifications"_s, u"Notify"_s);
    const QVariantMap hints{{u"desktop-entry"_s, ApplicationInfo::id()}};
    notify.setArguments({u"Ephemora"_s, uint(0), ApplicationInfo::id(), summary,
                         body.toHtmlEscaped(), QStringList(), hints, -1});
    return notify;
}

} // namespace

void send(const QString& summary, const QString& body, const QDBusConnection& connection)
{
    QDBusConnection(connection).send(notice(summary, body));
}

bool sendAndWait(const QString& summary, const QString& body, const QDBusConnection& connection)
{
    if (!connection.isConnected()) {
        return false;
    }
    const QDBusMessage answer =
        QDBusConnection(connection).call(notice(summary, body), QDBus::Block, 5000);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace DesktopNotice
