// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shortcut/GlobalShortcut.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <xcb/xcb.h>

#include <memory>

class X11Keyboard;

// Super+Shift and the key at a fixed position of the keyboard, taken with a passive grab on
// the root window. The key is found by position, so it stays the same physical key whatever
// the layout, and it is grabbed again whenever the keyboard map changes. A grab matches the
// modifier state exactly, so every combination of NumLock and CapsLock is grabbed too.
class X11GlobalShortcut final : public GlobalShortcut, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // position is an XKB key name, such as "AD06" (where a US layout has Y).
    X11GlobalShortcut(xcb_connection_t* connection, const char* position, Handler handler,
                      QObject* parent = nullptr);
    ~X11GlobalShortcut() override;

    void take() override;
    void release() override;
    Backend backend() const override { return Backend::X11Grab; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The keycode grabbed now, 0 when none.
    xcb_keycode_t grabbedKeycode() const { return m_keycode; }

private:
    void grab();
    void ungrab();
    void regrab();
    QList<uint16_t> lockVariants() const;

    std::unique_ptr<X11Keyboard> m_keyboard;
    const char* m_position;
    bool m_taken = false;
    bool m_regrabQueued = false;
    bool m_reportedBusy = false;
    xcb_keycode_t m_keycode = 0;
    uint16_t m_modifiers = 0; // Super and Shift
    uint16_t m_numLock = 0;
    bool m_keyDown = false;
    xcb_timestamp_t m_lastRelease = 0;
};
