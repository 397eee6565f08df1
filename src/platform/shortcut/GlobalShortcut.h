// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/HotKeyStatus.h"

#include <QObject>

#include <functional>

// One system-wide key combination, taken from the desktop by a backend that suits the session.
// The handler given at creation runs on the main thread, once per press.
class GlobalShortcut : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Backend = HotKeyStatus::Backend;
    using Refusal = HotKeyStatus::Refusal;

    enum class Status {
        Released,    // not asked for, or given back
        Asking,      // asked for; no answer yet
        Taken,       // presses reach us
        Unavailable, // refused or impossible; the reason is logged once
    };
    using StatusHandler = std::function<void(Status)>;

    explicit GlobalShortcut(Handler handler = {}, QObject* parent = nullptr)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    // Asks the desktop for the combination; a second call while taken changes nothing.
    virtual void take() = 0;
    // Gives it back; harmless when not taken.
    virtual void release() = 0;

    virtual Backend backend() const = 0;

    Status status() const { return m_status; }
    // Why the status is Unavailable, where the desktop's service said.
    Refusal refusal() const { return m_status == Status::Unavailable ? m_refusal : Refusal::None; }
    // Told of every change of status, the answers of the desktop included.
    void setStatusHandler(StatusHandler handler) { m_statusHandler = std::move(handler); }

protected:
    void setStatus(Status status, Refusal refusal = Refusal::None)
    {
        if (status == m_status && refusal == m_refusal) {
            return;
        }
        m_status = status;
        m_refusal = refusal;
        if (m_statusHandler) {
            m_statusHandler(status);
        }
    }

    // A press the backend saw. The handler runs from the event loop, not from inside the event
    // filter or D-Bus dispatch that saw it (it may run an event loop of its own), and not at
    // all when the key has been given back by then.
    void reportPress()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_status != Status::Released && m_handler) {
                    m_handler();
                }
            },
            Qt::QueuedConnection);
    }

private:
    Handler m_handler;
    Status m_status = Status::Released;
    Refusal m_refusal = Refusal::None;
    StatusHandler m_statusHandler;
};
