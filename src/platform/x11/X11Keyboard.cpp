// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11Keyboard.h"

#include "platform/x11/XcbPointer.h"

#include <QGuiApplication>

// xcb's XKB header names a field "explicit", a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>

xcb_connection_t* X11Keyboard::qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

X11Keyboard::X11Keyboard(xcb_connection_t* connection)
    : m_connection(connection)
{
    if (!m_connection || xcb_connection_has_error(m_connection)) {
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem > 0) {
        m_root = screens.data->root;
    }
    if (xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                    XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                    &m_xkbFirstEvent, nullptr) != 1) {
        m_xkbFirstEvent = 0;
        return;
    }
    m_deviceId = xkb_x11_get_core_keyboard_device_id(m_connection);
    m_context.reset(xkb_context_new(
        xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    reload();
}

bool X11Keyboard::reload()
{
    if (!m_context || m_deviceId < 0) {
        return false;
    }
    Keymap keymap(xkb_x11_keymap_new_from_device(m_context.get(), m_connection, m_deviceId,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return false;
    }
    m_keymap = std::move(keymap);
    return true;
}

std::optional<xcb_keycode_t> X11Keyboard::keycodeAtPosition(const char* name) const
{
    if (!m_keymap) {
        return std::nullopt;
    }
    const xkb_keycode_t key = xkb_keymap_key_by_name(m_keymap.get(), name);
    // X11 keycodes are 8 to 255.
    if (key == XKB_KEYCODE_INVALID || key < 8 || key > 255) {
        return std::nullopt;
    }
    return xcb_keycode_t(key);
}

bool X11Keyboard::symbolOnKey(xcb_keycode_t key, xkb_keysym_t symbol) const
{
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap.get(), key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* symbols = nullptr;
        const int count =
            xkb_keymap_key_get_syms_by_level(m_keymap.get(), key, layout, 0, &symbols);
        for (int i = 0; i < count; ++i) {
            if (symbols[i] == symbol) {
                return true;
            }
        }
    }
    return false;
}

std::optional<xcb_keycode_t> X11Keyboard::keycodeForSymbol(xkb_keysym_t symbol,
                                                           uint32_t layout) const
{
    if (!m_keymap) {
        return std::nullopt;
    }
    std::optional<xcb_keycode_t> anyLayout;
    xkb_keymap* keymap = m_keymap.get();
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    for (xkb_keycode_t key = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap), 8);
         key <= last; ++key) {
        if (layout < xkb_keymap_num_layouts_for_key(keymap, key)) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == symbol) {
                    return xcb_keycode_t(key);
                }
            }
        }
        if (!anyLayout && symbolOnKey(xcb_keycode_t(key), symbol)) {
            anyLayout = xcb_keycode_t(key);
        }
    }
    return anyLayout;
}

uint16_t X11Keyboard::modifierMask(xkb_keysym_t first, xkb_keysym_t second, uint16_t fallback) const
{
    if (!m_keymap) {
        return fallback;
    }
    const XcbPointer<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!reply) {
        return fallback;
    }
    uint16_t mask = 0;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = keys[modifier * perModifier + i];
            if (key != 0 && (symbolOnKey(key, first) || symbolOnKey(key, second))) {
                mask = uint16_t(1u << modifier);
                break;
            }
        }
    }
    return mask != 0 ? mask : fallback;
}

uint32_t X11Keyboard::currentLayout() const
{
    if (m_deviceId < 0) {
        return 0;
    }
    const XcbPointer<xcb_xkb_get_state_reply_t> reply(xcb_xkb_get_state_reply(
        m_connection, xcb_xkb_get_state(m_connection, xcb_xkb_device_spec_t(m_deviceId)), nullptr));
    return reply ? reply->group : 0;
}
