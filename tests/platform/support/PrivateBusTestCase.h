// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrivateBus.h"

#include <QObject>
#include <QTest>

#include <memory>

// The base of a test whose every function gets a fresh private bus, ended after the function,
// so that no name or match rule of one function is left for the next.
class PrivateBusTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<PrivateBus> m_bus;

private slots:
    void init()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY2(m_bus->isValid(), "dbus-daemon did not start");
    }
    void cleanup() { m_bus.reset(); }
};
