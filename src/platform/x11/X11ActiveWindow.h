// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <xcb/xcb.h>

// The window the window manager reports as active (_NET_ACTIVE_WINDOW) and what it is.
namespace X11ActiveWindow {

// The active window, or XCB_NONE when the window manager names none.
xcb_window_t window(xcb_connection_t* connection, xcb_window_t root);
// Its WM_CLASS: the instance name and the class name, as the program set them.
QStringList windowClass(xcb_connection_t* connection, xcb_window_t window);
// Whether a WM_CLASS belongs to one of the file managers whose selection we can copy.
bool isKnownFileManager(const QStringList& windowClass);

} // namespace X11ActiveWindow
