// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shortcut/GlobalShortcut.h"

#include <QObject>

#include <memory>

// The system-wide hot key Super+Shift+Y (the key in the position of Y on a US keyboard, whatever
// the layout). Created unregistered; the backend is chosen for the session: a key grab on X11,
// the desktop's global-shortcut service on Wayland, or none (one log line, and the status
// menu's command still reads the selection).
class HotKeyManager final : public QObject {
    Q_OBJECT
public:
    using Handler = GlobalShortcut::Handler;

    // The XKB name of the key's position.
    static constexpr auto keyPosition = "AD06";

    explicit HotKeyManager(Handler handler, QObject* parent = nullptr);
    // With a backend of the caller's choosing (tests).
    HotKeyManager(std::unique_ptr<GlobalShortcut> backend, QObject* parent = nullptr);
    ~HotKeyManager() override;

    void registerHotKey();
    // Calling it twice is harmless.
    void unregisterHotKey();

    bool isRegistered() const { return m_registered; }

    // The backend that suits this session.
    static std::unique_ptr<GlobalShortcut> backendForSession(Handler handler);

private:
    std::unique_ptr<GlobalShortcut> m_backend;
    bool m_registered = false;
};
