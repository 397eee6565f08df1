// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// One system-wide key combination, taken from the desktop by a backend that suits the session.
// The handler given at creation runs on the main thread, once per press.
class GlobalShortcut {
public:
    using Handler = std::function<void()>;

    virtual ~GlobalShortcut() = default;

    // Asks the desktop for the combination; a second call while taken changes nothing.
    virtual void take() = 0;
    // Gives it back; harmless when not taken.
    virtual void release() = 0;
};
