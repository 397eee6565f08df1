// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DesktopNotice.h"

#include "app/ApplicationInfo.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace DesktopNotice {

void send(const QString& summary, const QString& body, const QDBusConnection& connection)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.freedesktop.Notifications"_s, u"Notify"_s);
    const QVariantMap hints{{u"desktop-entry"_s, ApplicationInfo::id()}};
    notify.setArguments({u"Ephemora"_s, uint(0), ApplicationInfo::id(), summary,
                         body.toHtmlEscaped(), QStringList(), hints, -1});
    QDBusConnection(connection).send(notify);
}

} // namespace DesktopNotice
