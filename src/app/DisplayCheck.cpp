// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DisplayCheck.h"

#include "platform/x11/X11Display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace DisplayCheck {

namespace {

// The platforms Qt 6.4 tries, in order: QT_QPA_PLATFORM; else, in a Wayland session or with a
// Wayland display named, Wayland and then X11 (on GNOME too); else X11.
QString platformsOf(const QProcessEnvironment& environment)
{
    const QString chosen = environment.value(u"QT_QPA_PLATFORM"_s);
    if (!chosen.isEmpty()) {
        return chosen;
    }
    if (environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s ||
        !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty()) {
        return u"wayland;xcb"_s;
    }
    return u"xcb"_s;
}

// The Wayland socket libwayland would connect to, or an empty text when there is none to name.
QString waylandSocket(const QProcessEnvironment& environment)
{
    QString name = environment.value(u"WAYLAND_DISPLAY"_s);
    if (name.isEmpty()) {
        name = u"wayland-0"_s;
    }
    if (QDir::isAbsolutePath(name)) {
        return name;
    }
    const QString runtime = environment.value(u"XDG_RUNTIME_DIR"_s);
    return runtime.isEmpty() ? QString() : runtime + u'/' + name;
}

bool waylandIsUp(const QProcessEnvironment& environment)
{
    const QString socket = waylandSocket(environment);
    return !socket.isEmpty() && QFileInfo::exists(socket);
}

} // namespace

Answer check(const QProcessEnvironment& environment, bool (*xAccepts)(const QByteArray& display))
{
    if (!xAccepts) {
        xAccepts = &X11Display::accepts;
    }
    const QString display = environment.value(u"DISPLAY"_s);
    const auto xIsUp = [&] { return xAccepts(display.toLocal8Bit()); };

    // "wayland;xcb", "xcb:option=1": Qt tries each in turn.
    for (const QString& entry : platformsOf(environment).split(u';', Qt::SkipEmptyParts)) {
        const QString platform = entry.section(u':', 0, 0).trimmed();
        const bool up = platform == u"xcb"_s                ? xIsUp()
                        : platform.startsWith(u"wayland"_s) ? waylandIsUp(environment)
                                                            : true; // offscreen, vnc...
        if (up) {
            return {true, {}};
        }
    }

    if (display.isEmpty() && environment.value(u"WAYLAND_DISPLAY"_s).isEmpty()) {
        return {false, QCoreApplication::translate("DisplayCheck",
                                                   "DISPLAY and WAYLAND_DISPLAY are not set")};
    }
    return {false, QCoreApplication::translate(
                       "DisplayCheck", "cannot reach the display (DISPLAY=%1, WAYLAND_DISPLAY=%2)")
                       .arg(display, environment.value(u"WAYLAND_DISPLAY"_s))};
}

} // namespace DisplayCheck
