// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection/FileManagerSelection.h"

#include "core/base/Log.h"
#include "platform/selection/ClipboardFileList.h"
#include "platform/shortcut/HotKeyManager.h"
#include "platform/x11/X11ActiveWindow.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/XcbPointer.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QWindow>

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int keysReleasedTimeoutMs = 1500;
constexpr int copyTimeoutMs = 1000;
constexpr int pollIntervalMs = 10;

void logError(const QString& description)
{
    Log::write(u"Ephemora file manager selection error: "_s + description);
}

// Every format of the clipboard, copied: the owner may be gone by the time it is put back.
std::unique_ptr<QMimeData> copyOf(const QMimeData* data)
{
    auto copy = std::make_unique<QMimeData>();
    if (data) {
        for (const QString& format : data->formats()) {
            copy->setData(format, data->data(format));
        }
    }
    return copy;
}

bool keyDown(const xcb_query_keymap_reply_t* keymap, xcb_keycode_t key)
{
    return (keymap->keys[key / 8] & (1u << (key % 8))) != 0;
}

// Whether the user still holds a modifier or the hot key's own key. Faked Ctrl+C would mix
// with them, and while the hot key's key is down its grab sends every key to us.
bool keysHeld(X11Keyboard& keyboard, std::optional<xcb_keycode_t> hotKey)
{
    xcb_connection_t* connection = keyboard.connection();
    const XcbPointer<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, keyboard.rootWindow()), nullptr));
    const XcbPointer<xcb_query_keymap_reply_t> keys(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!pointer || !keys) {
        return true;
    }
    const uint16_t modifiers =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
        keyboard.modifierMask(XKB_KEY_Super_L, XKB_KEY_Super_R, XCB_MOD_MASK_4);
    return (pointer->mask & modifiers) != 0 || (hotKey && keyDown(keys.get(), *hotKey));
}

bool waitUntilKeysReleased(X11Keyboard& keyboard)
{
    const std::optional<xcb_keycode_t> hotKey =
        keyboard.keycodeAtPosition(HotKeyManager::keyPosition);
    const QDeadlineTimer deadline(keysReleasedTimeoutMs);
    while (keysHeld(keyboard, hotKey)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(pollIntervalMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool sendCopyKeys(X11Keyboard& keyboard)
{
    xcb_connection_t* connection = keyboard.connection();
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        logError(u"the X server has no XTEST extension"_s);
        return false;
    }
    const uint32_t layout = keyboard.currentLayout();
    const std::optional<xcb_keycode_t> control =
        keyboard.keycodeForSymbol(XKB_KEY_Control_L, layout);
    const std::optional<xcb_keycode_t> c = keyboard.keycodeForSymbol(XKB_KEY_c, layout);
    if (!control || !c) {
        logError(u"the keyboard map has no key for Ctrl+C"_s);
        return false;
    }
    const auto fake = [&](uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(connection, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    fake(XCB_KEY_PRESS, *control);
    fake(XCB_KEY_PRESS, *c);
    fake(XCB_KEY_RELEASE, *c);
    fake(XCB_KEY_RELEASE, *control);
    xcb_flush(connection);
    return true;
}

// Asks the active file manager to copy its selection and reads what it copied; the user's
// clipboard is put back afterwards.
QStringList copySelection(QClipboard& clipboard, X11Keyboard& keyboard)
{
    if (!waitUntilKeysReleased(keyboard)) {
        logError(u"the hot key's keys were not released"_s);
        return {};
    }
    std::unique_ptr<QMimeData> saved = copyOf(clipboard.mimeData(QClipboard::Clipboard));

    QEventLoop loop;
    bool changed = false;
    const QMetaObject::Connection watch =
        QObject::connect(&clipboard, &QClipboard::changed, &loop, [&](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) {
                changed = true;
                loop.quit();
            }
        });
    if (!sendCopyKeys(keyboard)) {
        QObject::disconnect(watch);
        return {};
    }
    QTimer::singleShot(copyTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(watch);

    // No copy within the time: nothing was selected (file managers copy nothing then).
    if (!changed) {
        return {};
    }
    QStringList result;
    if (const QMimeData* copied = clipboard.mimeData(QClipboard::Clipboard)) {
        result = ClipboardFileList::paths(*copied);
    }
    if (saved->formats().isEmpty()) {
        clipboard.clear(QClipboard::Clipboard);
    } else {
        clipboard.setMimeData(saved.release(), QClipboard::Clipboard);
    }
    return result;
}

} // namespace

namespace FileManagerSelection {

QStringList selectedPaths()
{
    // The hot key pressed again while a copy is awaited finds nothing to add.
    static bool reading = false;
    if (reading) {
        return {};
    }
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        logError(u"no clipboard"_s);
        return {};
    }
    reading = true;
    QStringList result;
    bool asked = false;
    if (xcb_connection_t* connection = X11Keyboard::qtConnection()) {
        X11Keyboard keyboard(connection);
        const xcb_window_t active = X11ActiveWindow::window(connection, keyboard.rootWindow());
        if (keyboard.isValid() &&
            X11ActiveWindow::isKnownFileManager(X11ActiveWindow::windowClass(connection, active))) {
            asked = true;
            result = copySelection(*clipboard, keyboard);
        }
    }
    if (!asked) {
        result = clipboardFileList();
    }
    reading = false;
    return result;
}

bool clipboardNeedsFocus()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

QStringList clipboardFileList()
{
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    return data ? ClipboardFileList::paths(*data) : QStringList();
}

} // namespace FileManagerSelection

FocusedSelectionRead::FocusedSelectionRead(Reader reader, std::chrono::milliseconds patience,
                                           QObject* parent)
    : QObject(parent)
    , m_reader(std::move(reader))
{
    m_patience.setSingleShot(true);
    m_patience.setInterval(patience);
    connect(&m_patience, &QTimer::timeout, this, [this] { finish({}, false); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &FocusedSelectionRead::focusChanged);
}

void FocusedSelectionRead::request(Done done)
{
    m_done = std::move(done);
    if (QGuiApplication::focusWindow()) {
        finish(m_reader(), true);
        return;
    }
    m_patience.start();
}

void FocusedSelectionRead::focusChanged(QWindow* window)
{
    // The compositor sends the clipboard's offer just before the focus, so it is there now.
    if (window && isWaiting()) {
        finish(m_reader(), true);
    }
}

void FocusedSelectionRead::finish(const QStringList& paths, bool read)
{
    m_patience.stop();
    if (Done done = std::exchange(m_done, {})) {
        done(paths, read);
    }
}
