// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11SystemTray.h"

#include "platform/x11/XcbPointer.h"

#include <xcb/xcb.h>

#include <string>

namespace X11SystemTray {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const std::string& name)
{
    // only_if_exists: a selection nobody ever named has no owner either.
    const XcbPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

std::optional<QColor> iconForeground(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection)) {
        return std::nullopt;
    }
    const xcb_atom_t selection = atomNamed(connection, "_NET_SYSTEM_TRAY_S0");
    const xcb_atom_t colours = atomNamed(connection, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colours == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const XcbPointer<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_NONE) {
        return std::nullopt;
    }
    // Twelve CARDINALs of 16 bits each: foreground, error, warning and success, as red, green
    // and blue.
    const XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, owner->owner, colours, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 3 * 4) {
        return std::nullopt;
    }
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QColor::fromRgba64(static_cast<quint16>(values[0]), static_cast<quint16>(values[1]),
                              static_cast<quint16>(values[2]));
}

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
