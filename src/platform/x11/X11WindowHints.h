// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWindow;

// Window-manager hints Qt has no API for.
namespace X11WindowHints {

// Keeps a window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR, _SKIP_PAGER). Call
// before each time the window is mapped; Qt keeps state atoms it does not manage itself.
// Does nothing outside X11.
void setSkipTaskbar(QWindow* window);

} // namespace X11WindowHints
