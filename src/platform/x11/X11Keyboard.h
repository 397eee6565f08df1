// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>

// The core keyboard of an X11 display as xkbcommon describes it: which keycode sits at a
// position, which keycode types a symbol, which modifier bit a modifier key sets.
class X11Keyboard {
public:
    // The connection Qt's xcb platform uses, or none when the program does not run on X11.
    static xcb_connection_t* qtConnection();

    explicit X11Keyboard(xcb_connection_t* connection);
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // False when the server has no usable XKB or the keymap could not be read.
    bool isValid() const { return m_keymap != nullptr; }
    // Reads the keymap again (after the layout changed).
    bool reload();

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t rootWindow() const { return m_root; }
    // The event code of the XKB extension's events, or 0 without XKB.
    uint8_t xkbFirstEvent() const { return m_xkbFirstEvent; }

    // The keycode at a position of the keyboard ("AD06" is the key where a US layout has Y).
    std::optional<xcb_keycode_t> keycodeAtPosition(const char* name) const;
    // A keycode that types the symbol, preferring the given layout, else any layout.
    std::optional<xcb_keycode_t> keycodeForSymbol(xkb_keysym_t symbol, uint32_t layout) const;
    // The modifier bit (Shift, Lock, Control, Mod1..Mod5) that either symbol's key sets, read
    // from the server's modifier mapping; fallback when no key of the mapping types them.
    uint16_t modifierMask(xkb_keysym_t first, xkb_keysym_t second, uint16_t fallback) const;
    // The layout (XKB group) in effect now.
    uint32_t currentLayout() const;

private:
    // Drops xkbcommon's reference when the holder goes.
    template <auto unref>
    struct Unref {
        template <class T>
        void operator()(T* object) const noexcept
        {
            unref(object);
        }
    };
    using Context = std::unique_ptr<xkb_context, Unref<xkb_context_unref>>;
    using Keymap = std::unique_ptr<xkb_keymap, Unref<xkb_keymap_unref>>;

    bool symbolOnKey(xcb_keycode_t key, xkb_keysym_t symbol) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_xkbFirstEvent = 0;
    int32_t m_deviceId = -1;
    Context m_context;
    Keymap m_keymap; // after the context, so that it goes first
};
