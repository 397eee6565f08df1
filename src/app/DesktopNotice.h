// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QString>

// A one-off notice through the desktop's notification server (org.freedesktop.Notifications):
// sent without waiting, with no actions, and forgotten. Without a server it goes nowhere.
namespace DesktopNotice {

void send(const QString& summary, const QString& body,
          const QDBusConnection& connection = QDBusConnection::sessionBus());
// The same, waiting for the server's answer: for a notice sent just before the program ends.
// False when no server took it.
bool sendAndWait(const QString& summary, const QString& body,
                 const QDBusConnection& connection = QDBusConnection::sessionBus());

} // namespace DesktopNotice
