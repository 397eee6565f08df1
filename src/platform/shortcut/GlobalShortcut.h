// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/HotKeyStatus.h"

#include <functional>

// One system-wide key combination, taken from the desktop by a backend that suits the session.
// The handler given at creation runs on the main thread, once per press.
class GlobalShortcut {
public:
    using Handler = std::function<void()>;
    using Backend = HotKeyStatus::Backend;

    enum class Status {
        Released,    // not asked for, or given back
        Asking,      // asked for; no answer yet
        Taken,       // presses reach us
        Unavailable, // refused or impossible; the reason is logged once
    };
    using StatusHandler = std::function<void(Status)>;

    virtual ~GlobalShortcut() = default;

    // Asks the desktop for the combination; a second call while taken changes nothing.
    virtual void take() = 0;
    // Gives it back; harmless when not taken.
    virtual void release() = 0;

    virtual Backend backend() const = 0;

    Status status() const { return m_status; }
    // Told of every change of status, the answers of the desktop included.
    void setStatusHandler(StatusHandler handler) { m_statusHandler = std::move(handler); }

protected:
    void setStatus(Status status)
    {
        if (status == m_status) {
            return;
        }
        m_status = status;
        if (m_statusHandler) {
            m_statusHandler(status);
        }
    }

private:
    Status m_status = Status::Released;
    StatusHandler m_statusHandler;
};
