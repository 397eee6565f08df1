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
class ScriptClient {
public:
    ScriptClient(const QDBusConnection& connection, const QString& service);
    ~ScriptClient();
    ScriptClient(const ScriptClient&) = delete;
    ScriptClient& operator=(const ScriptClient&) = delete;

    // The data folder the program on the bus owns; empty when nothing there offers the
    // interface.
    QString dataFolder() const;

    // One call per path, all sent before the first answer is waited for; each answer becomes
    // the path's outcome, in the order given. A call the bus itself fails (the program went
    // away) is a Failed outcome, or a problem of the report where no path is involved.
    CommandReport run(const CommandRequest& request);

private:
    std::unique_ptr<Ephemora1Proxy> m_proxy;
};
