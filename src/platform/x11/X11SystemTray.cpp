// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11SystemTray.h"

#include "platform/x11/XcbPointer.h"

#include <xcb/xcb.h>

#include <string>

namespace X11SystemTray {

bool hasManager(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection)) {
        return false;
    }
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
        // only_if_exists: a selection nobody ever named has no owner either.
        const XcbPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()),
            nullptr));
        if (!atom || atom->atom == XCB_ATOM_NONE) {
            continue;
        }
        const XcbPointer<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
        if (owner && owner->owner != XCB_NONE) {
            return true;
        }
    }
    return false;
}

} // namespace X11SystemTray
