// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/HotKeyStatus.h"
#include "platform/shortcut/GlobalShortcut.h"

#include <QString>

#include <memory>

// The system-wide hot key Super+Shift+Y (the key in the position of Y on a US keyboard, whatever
// the layout). Created unregistered; the backend is chosen for the session: KDE's global
// shortcut service wherever it runs, else a key grab on X11 or the desktop portal on Wayland,
// else none (one log line; the status menu's command and `ephemora --add-selection` still
// read the selection). On X11, a key grab of our own stands in when KDE's service is advertised
// but fails to answer.
class HotKeyManager final : public HotKeyStatus {
    Q_OBJECT
public:
    using Handler = GlobalShortcut::Handler;

    // The XKB name of the key's position.
    static constexpr auto keyPosition = "AD06";

    // What the choice of a backend depends on.
    struct SessionFacts {
        QString platform;                // Qt's platform plugin: "xcb", "wayland", ...
        bool waylandSession = false;     // the desktop itself runs on Wayland
        bool x11Connection = false;      // Qt holds a connection to an X server
        bool sessionBus = false;         // the session bus is connected
        bool kdeGlobalShortcuts = false; // org.kde.kglobalaccel is on the bus, or starts there
    };
    // The facts of this process's session (asks the bus which services it has).
    static SessionFacts currentSession();
    // Under Xwayland on a Wayland desktop a grab of our own gets no keys (the compositor keeps
    // them), so only the desktop's services serve there.
    static Backend backendFor(const SessionFacts& session);
    // What takes over when that backend turns out unavailable (None: nothing does).
    static Backend fallbackFor(const SessionFacts& session);
    static bool runsThroughXwayland(const SessionFacts& session);

    explicit HotKeyManager(Handler handler, QObject* parent = nullptr);
    // With backends of the caller's choosing (tests).
    explicit HotKeyManager(std::unique_ptr<GlobalShortcut> backend,
                           std::unique_ptr<GlobalShortcut> fallback = nullptr,
                           QObject* parent = nullptr);
    ~HotKeyManager() override;

    void registerHotKey();
    // Calling it twice is harmless.
    void unregisterHotKey();

    bool isRegistered() const { return m_registered; }

    Backend backend() const override { return m_backend->backend(); }
    State state() const override;
    Refusal refusal() const override;

    // The backend that suits the session.
    static std::unique_ptr<GlobalShortcut> makeBackend(const SessionFacts& session,
                                                       Handler handler);

private:
    HotKeyManager(const SessionFacts& session, Handler handler, QObject* parent);

    static std::unique_ptr<GlobalShortcut> makeBackend(Backend backend, const SessionFacts& session,
                                                       Handler handler);
    void watch(GlobalShortcut& backend);
    bool fallbackDue() const;
    void switchToFallback();

    std::unique_ptr<GlobalShortcut> m_backend;
    std::unique_ptr<GlobalShortcut> m_fallback;
    bool m_switchQueued = false;
    bool m_registered = false;
    bool m_xwaylandNoted = false;
    QString m_xwaylandNote;
};
