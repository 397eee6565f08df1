// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include <optional>

struct xcb_connection_t;

// The X11 (XEmbed) system tray as the freedesktop.org protocol defines it: a tray manager owns
// the selection _NET_SYSTEM_TRAY_S<screen>.
namespace X11SystemTray {

// True when a tray manager owns the selection of any of the display's screens. Asked of the X
// server directly, so that Qt's own once-per-process choice of tray is left untouched.
bool hasManager(xcb_connection_t* connection);

// The colour the tray draws its own icons in, where its manager tells it
// (_NET_SYSTEM_TRAY_COLORS on the first screen's manager window, foreground first).
std::optional<QColor> iconForeground(xcb_connection_t* connection);

} // namespace X11SystemTray
