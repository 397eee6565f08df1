// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11WindowHints.h"

#include "platform/x11/XcbPointer.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const XcbPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

namespace X11WindowHints {

xcb_connection_t* qtConnection()
{
    // Other platforms may answer for X11 too: "offscreen" does, with no connection behind it.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

void setSkipTaskbar(QWindow* window)
{
    xcb_connection_t* connection = qtConnection();
    if (!connection || !window) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::array<xcb_atom_t, 2> states = {
        internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        internAtom(connection, "_NET_WM_STATE_SKIP_PAGER"),
    };
    const xcb_atom_t property = internAtom(connection, "_NET_WM_STATE");
    if (property == XCB_ATOM_NONE || states[0] == XCB_ATOM_NONE) {
        return;
    }
    // Window managers drop the state of a withdrawn window, so this runs before every
    // mapping; atoms already there are not added twice.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, property, XCB_ATOM_ATOM, 0, 1024);
    const XcbPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    std::vector<xcb_atom_t> missing(states.begin(), states.end());
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* present = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        std::erase_if(missing, [&](xcb_atom_t atom) {
            return std::find(present, present + count, atom) != present + count;
        });
    }
    if (!missing.empty()) {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(missing.size()), missing.data());
    }
    xcb_flush(connection);
}

} // namespace X11WindowHints
