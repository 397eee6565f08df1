// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11Display.h"

#include <xcb/xcb.h>

namespace X11Display {

bool accepts(const QByteArray& display)
{
    if (display.isEmpty()) {
        return false;
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = connection && xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection); // also frees a connection that failed
    return connected;
}

} // namespace X11Display
