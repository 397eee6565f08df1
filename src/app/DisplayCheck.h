// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether Qt's GUI platform will find a display, asked before any GUI object is made (Qt aborts
// the program when it finds none).
namespace DisplayCheck {

struct Answer {
    bool reachable = false;
    // Why not, for a line on standard error: empty when reachable.
    QString problem;
};

// A display is there when one of the platforms Qt will try finds one: a platform that needs
// none (offscreen, minimal, vnc...), a Wayland socket for WAYLAND_DISPLAY, or an X server at
// DISPLAY that takes a connection. xAccepts stands in for the X server's answer in tests.
Answer check(const QProcessEnvironment& environment,
             bool (*xAccepts)(const QByteArray& display) = nullptr);

} // namespace DisplayCheck
