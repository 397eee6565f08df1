// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// Failures are never shown to the user; they go to the system log (the journal) and to
// standard error as one line each. Safe to call from any thread.
namespace Log {

void write(const QString& line);

// Replaces where lines go (tests capture them here); an empty sink restores the system log.
using Sink = std::function<void(const QString& line)>;
void setSink(Sink sink);

} // namespace Log
