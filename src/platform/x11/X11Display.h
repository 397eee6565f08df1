// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Whether an X server takes a connection, asked before Qt is started: Qt's xcb platform aborts
// the program when it finds none.
namespace X11Display {

// display is as in $DISPLAY (":0", "host:1.0"); an empty one is no display.
bool accepts(const QByteArray& display);

} // namespace X11Display
