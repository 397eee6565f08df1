// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/base/Log.h"

#include <QStringList>

// Collects log lines for the life of the object instead of sending them to the system log.
class LogCapture {
public:
    LogCapture()
    {
        Log::setSink([this](const QString& line) { lines.append(line); });
    }
    ~LogCapture() { Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QString& prefix) const
    {
        for (const QString& line : lines) {
            if (line.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    }

    QStringList lines;
};
