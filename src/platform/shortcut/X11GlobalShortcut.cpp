// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/X11GlobalShortcut.h"

#include "core/base/Log.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/XcbPointer.h"

#include <QCoreApplication>
#include <QMetaObject>

// xcb's XKB header names a field "explicit", a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace Qt::Literals::StringLiterals;

X11GlobalShortcut::X11GlobalShortcut(xcb_connection_t* connection, const char* position,
                                     Handler handler, QObject* parent)
    : GlobalShortcut(std::move(handler), parent)
    , m_keyboard(std::make_unique<X11Keyboard>(connection))
    , m_position(position)
{
}

X11GlobalShortcut::~X11GlobalShortcut()
{
    setStatusHandler({});
    // The event filter points at this object: it must not outlive it.
    release();
}

void X11GlobalShortcut::take()
{
    if (m_taken) {
        return;
    }
    if (!m_keyboard->isValid()) {
        Log::write(u"Ephemora hot key unavailable: the X server's keyboard map cannot be read"_s);
        setStatus(Status::Unavailable);
        return;
    }
    m_taken = true;
    // Qt already listens for keyboard changes; this only makes sure both kinds reach us, and
    // leaves the other XKB events Qt selected as they are.
    const uint16_t changes = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(m_keyboard->connection(), XCB_XKB_ID_USE_CORE_KBD, changes, 0, changes,
                          0xff, 0xff, nullptr);
    QCoreApplication::instance()->installNativeEventFilter(this);
    grab();
}

void X11GlobalShortcut::release()
{
    if (!m_taken) {
        return;
    }
    m_taken = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    ungrab();
    setStatus(Status::Released);
}

QList<uint16_t> X11GlobalShortcut::lockVariants() const
{
    const uint16_t caps = XCB_MOD_MASK_LOCK;
    return {0, caps, m_numLock, uint16_t(caps | m_numLock)};
}

void X11GlobalShortcut::grab()
{
    const std::optional<xcb_keycode_t> keycode = m_keyboard->keycodeAtPosition(m_position);
    if (!keycode) {
        Log::write(u"Ephemora hot key unavailable: the keyboard has no key at position "_s +
                   QLatin1String(m_position));
        setStatus(Status::Unavailable);
        return;
    }
    m_keycode = *keycode;
    m_modifiers =
        uint16_t(XCB_MOD_MASK_SHIFT |
                 m_keyboard->modifierMask(XKB_KEY_Super_L, XKB_KEY_Super_R, XCB_MOD_MASK_4));
    m_numLock = m_keyboard->modifierMask(XKB_KEY_Num_Lock, XKB_KEY_Num_Lock, XCB_MOD_MASK_2);

    xcb_connection_t* connection = m_keyboard->connection();
    QList<xcb_void_cookie_t> cookies;
    // Not owner_events: with it, the server reports the key to a window of ours that has the
    // focus instead of the root. A press while the panel has the focus would go unseen, and so
    // would the release of a press that brought the panel up, after which the next press looks
    // like the key held down.
    for (const uint16_t locks : lockVariants()) {
        cookies.append(xcb_grab_key_checked(connection, 0, m_keyboard->rootWindow(),
                                            uint16_t(m_modifiers | locks), m_keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool busy = false;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (const XcbPointer<xcb_generic_error_t> error{xcb_request_check(connection, cookie)}) {
            busy = true;
        }
    }
    // Another program holding the combination is no failure of ours; say so once.
    if (busy && !m_reportedBusy) {
        m_reportedBusy = true;
        Log::write(u"Ephemora hot key unavailable: another program holds Super+Shift+Y"_s);
    }
    setStatus(busy ? Status::Unavailable : Status::Taken);
}

void X11GlobalShortcut::ungrab()
{
    if (m_keycode == 0) {
        return;
    }
    xcb_connection_t* connection = m_keyboard->connection();
    for (const uint16_t locks : lockVariants()) {
        xcb_ungrab_key(connection, m_keycode, m_keyboard->rootWindow(),
                       uint16_t(m_modifiers | locks));
    }
    xcb_flush(connection);
    m_keycode = 0;
    m_keyDown = false;
}

void X11GlobalShortcut::regrab()
{
    m_regrabQueued = false;
    if (!m_taken) {
        return;
    }
    ungrab();
    m_keyboard->reload();
    grab();
}

bool X11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !m_taken) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;

    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (m_keycode == 0 || key->detail != m_keycode || key->event != m_keyboard->rootWindow()) {
            return false;
        }
        if (type == XCB_KEY_RELEASE) {
            m_keyDown = false;
            m_lastRelease = key->time;
            return true;
        }
        const uint16_t modifiers = key->state & 0xff & ~uint16_t(XCB_MOD_MASK_LOCK | m_numLock);
        if (modifiers != m_modifiers) {
            return false;
        }
        // Holding the key repeats it: as press after press, or as a release and a press at
        // the same moment. Only the first press counts.
        const bool repeat = m_keyDown || (m_lastRelease != 0 && key->time == m_lastRelease);
        m_keyDown = true;
        if (!repeat) {
            reportPress();
        }
        return true;
    }

    const uint8_t xkbBase = m_keyboard->xkbFirstEvent();
    const bool keymapChanged =
        type == XCB_MAPPING_NOTIFY ||
        (xkbBase != 0 && type == xkbBase &&
         (event->pad0 == XCB_XKB_NEW_KEYBOARD_NOTIFY || event->pad0 == XCB_XKB_MAP_NOTIFY));
    if (keymapChanged && !m_regrabQueued) {
        // One change arrives as several events; grab again once they are all in.
        m_regrabQueued = true;
        QMetaObject::invokeMethod(this, &X11GlobalShortcut::regrab, Qt::QueuedConnection);
    }
    // Qt needs these events too.
    return false;
}
