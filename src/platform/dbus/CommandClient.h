// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

class Ephemora1Proxy;

// The command line's side of the interface for scripts: a request sent to the running program
// through the proxy generated from io.github.ephemora.Ephemora1.xml, and its answers read back
// into the report a run on the data folder would give.
class CommandClient {
public:
    CommandClient(const QDBusConnection& connection, const QString& service);
    ~CommandClient();
    CommandClient(const CommandClient&) = delete;
    CommandClient& operator=(const CommandClient&) = delete;

    // The data folder the program on the bus owns; empty when nothing there offers the
    // interface.
    QString dataFolder() const;

    // One call for all the paths of the request; each answer becomes the path's outcome, in the
    // order given. A call the bus fails before the program got it is a Failed outcome for each
    // path; one the program did not answer (it went away or went quiet) is Unanswered, since it
    // may have been done. Where no path is involved, a failed call is a problem of the report.
    // itemsAsJson: List answers with the items' JSON (CommandReport::itemsJson) instead.
    CommandReport run(const CommandRequest& request, bool itemsAsJson = false);

private:
    std::unique_ptr<Ephemora1Proxy> m_proxy;
};
