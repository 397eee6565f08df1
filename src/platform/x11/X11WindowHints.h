// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWindow;
struct xcb_connection_t;

// Window-manager hints Qt has no API for.
namespace X11WindowHints {

// The connection of Qt's xcb platform; none on any other platform or when it is broken.
xcb_connection_t* qtConnection();

// Keeps a window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR, _SKIP_PAGER). Call
// before each time the window is mapped; Qt keeps state atoms it does not manage itself.
// Does nothing outside X11.
void setSkipTaskbar(QWindow* window);

} // namespace X11WindowHints
