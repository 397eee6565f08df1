// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/X11ActiveWindow.h"

#include "platform/x11/XcbPointer.h"

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace X11ActiveWindow {

xcb_window_t window(xcb_connection_t* connection, xcb_window_t root)
{
    constexpr const char name[] = "_NET_ACTIVE_WINDOW";
    const XcbPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return XCB_NONE;
    }
    const XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    xcb_window_t result = XCB_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4) {
        std::memcpy(&result, xcb_get_property_value(reply.get()), sizeof result);
    }
    return result;
}

QStringList windowClass(xcb_connection_t* connection, xcb_window_t window)
{
    if (window == XCB_NONE) {
        return {};
    }
    const XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr));
    QStringList result;
    if (reply && reply->format == 8) {
        const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
        for (const QByteArray& part : value.split('\0')) {
            if (!part.isEmpty()) {
                result.append(QString::fromLatin1(part));
            }
        }
    }
    return result;
}

bool isKnownFileManager(const QStringList& windowClass)
{
    static const QStringList known{
        u"nautilus"_s, u"org.gnome.nautilus"_s, u"nemo"_s, u"caja"_s, u"dolphin"_s, u"thunar"_s,
        u"pcmanfm"_s,  u"pcmanfm-qt"_s};
    for (const QString& name : windowClass) {
        if (known.contains(name.toLower())) {
            return true;
        }
    }
    return false;
}

} // namespace X11ActiveWindow
