#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program on a real Plasma (5.27 or 6) Wayland session of its own: kwin_wayland on a
# virtual screen with plasmashell, on a private session bus and fresh home folders. Keys go in
# through KWin's fake-input protocol, so they take the compositor's own path to its global
# shortcuts. Checks that the hot key adds a file list copied to the clipboard, that the key
# is registered with KDE's service as its default, and that a key the user chose survives
# restarts of the program and of the whole session. Exit status 77 when a part of Plasma is
# not installed.
#
#   tests/desktop/plasma-wayland.sh [BUILD_DIR]
#
# Screenshots and logs stay in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session plasma "${1:-}" kwin_wayland plasmashell wl-copy wayland-scanner pkg-config \
    dbus-send
activity_manager=/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
fake_input_xml=/usr/share/plasma-wayland-protocols/fake-input.xml
[[ -x "$activity_manager" ]] || skip "kactivitymanagerd is not installed"
[[ -f "$fake_input_xml" ]] || skip "plasma-wayland-protocols is not installed"
pkg-config --exists wayland-client Qt6DBus Qt6Gui || skip "no Wayland or Qt development files"
compgen -G "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-*.so" >/dev/null ||
    skip "Qt's Wayland platform plugin (qt6-wayland) is not installed"

# A plain copy: the installed binary carries a file capability a container may refuse.
cp "$(command -v kwin_wayland)" "$work/tools/kwin_wayland"
# The KDE Frameworks that KWin is built on choose the helpers and the session's version:
# kded5 and kbuildsycoca5 with Plasma 5.27, kded6 and kbuildsycoca6 with Plasma 6.
plasma_version="$(ldd "$work/tools/kwin_wayland" | sed -n 's/.*libKF\([0-9]*\)CoreAddons\.so.*/\1/p')"
[[ "$plasma_version" == 5 || "$plasma_version" == 6 ]] ||
    skip "kwin_wayland is built on KDE Frameworks '$plasma_version', which this test does not know"
for tool in "kded$plasma_version" "kbuildsycoca$plasma_version"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
log "Plasma $plasma_version"

log "building the test's own tools"
wayland-scanner client-header "$fake_input_xml" "$work/tools/fake-input-client-protocol.h"
wayland-scanner private-code "$fake_input_xml" "$work/tools/fake-input-protocol.c"
read -ra wayland_flags <<<"$(pkg-config --cflags --libs wayland-client)"
read -ra qt_flags <<<"$(pkg-config --cflags --libs Qt6DBus Qt6Gui)"
cc -c -fPIC -o "$work/tools/fake-input-protocol.o" "$work/tools/fake-input-protocol.c" \
    "${wayland_flags[@]}"
c++ -std=c++20 -I"$work/tools" -o "$work/tools/WaylandFakeKeys" "$here/WaylandFakeKeys.cpp" \
    "$work/tools/fake-input-protocol.o" "${wayland_flags[@]}"
c++ -std=c++20 -fPIC -o "$work/tools/KWinScreenshot" "$here/KWinScreenshot.cpp" "${qt_flags[@]}"
c++ -std=c++20 -fPIC -o "$work/tools/KSplashStandIn" "$here/KSplashStandIn.cpp" "${qt_flags[@]}"

mkdir -p "$work/home" "$work/data/applications" "$work/config" "$work/cache"
export HOME="$work/home" XDG_CACHE_HOME="$work/cache"
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION="$plasma_version"
export XDG_SESSION_TYPE=wayland KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
# KWin 6 grants fake input only to clients it trusts; the test's key sender is not one.
if ((plasma_version >= 6)); then
    export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
fi
# As if installed: the desktop finds our icons (the tray's symbolic one) there.
export XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share"
unset DISPLAY QT_QPA_PLATFORM XDG_ACTIVATION_TOKEN
socket="ephemora-wl"
kwin=""
plasma=""

# KWin offers fake input only to a program whose desktop entry asks for it.
cat >"$work/data/applications/ephemora-test-keys.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Ephemora test keys
Exec=$work/tools/WaylandFakeKeys
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
ENTRY
"kbuildsycoca$plasma_version" >"$out/kbuildsycoca.log" 2>&1 || true
# Klipper would put the first login's last copy back on the clipboard some time into the
# second, over the copy that the test has just made there.
printf '[General]\nKeepClipboardContents=false\n' >"$work/config/klipperrc"

# The splash's stand-in hears when the shell has loaded; it lasts as long as the session bus.
"$work/tools/KSplashStandIn" >>"$out/ksplash-stages.log" 2>&1 &
pids+=("$!")
if ! wait_for 10 name_has_owner org.kde.KSplash; then
    echo "FAIL: the splash's stand-in did not start: $(cat "$out/ksplash-stages.log")"
    exit 1
fi
shell_loaded() { grep -qx desktop "$out/ksplash-stages.log"; }

# One login: KWin (which runs KDE's global shortcut service in itself), then the shell, up to
# the moment it has loaded its desktop. Until then it is still taking windows and the focus.
start_plasma() {
    : >"$out/ksplash-stages.log"
    "$work/tools/kwin_wayland" --virtual --socket "$socket" --width 1280 --height 800 \
        --no-lockscreen >>"$out/kwin.log" 2>&1 &
    kwin=$!
    pids+=("$kwin")
    wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket" || return 1
    export WAYLAND_DISPLAY="$socket"
    wait_for 20 name_has_owner org.kde.kglobalaccel || return 1
    if ! name_has_owner org.kde.ActivityManager; then
        "$activity_manager" >>"$out/kactivitymanagerd.log" 2>&1 &
        pids+=("$!")
        "kded$plasma_version" >>"$out/kded.log" 2>&1 &
        pids+=("$!")
    fi
    QT_QPA_PLATFORM=wayland plasmashell --no-respawn >>"$out/plasmashell.log" 2>&1 &
    plasma=$!
    pids+=("$plasma")
    wait_for 30 name_has_owner org.kde.StatusNotifierWatcher || return 1
    wait_for 60 shell_loaded
}

end_plasma() {
    kill "$plasma" "$kwin" 2>/dev/null || true
    wait_for 10 exited "$kwin" || kill -KILL "$kwin" 2>/dev/null || true
    rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"
}

# No X server here: KWin takes the pictures.
shot() { "$work/tools/KWinScreenshot" "$out/$1.png" 2>>"$out/screenshot.log" || true; }

# Evdev key codes.
meta=125 shift=42 key_y=21 key_u=22
# Presses the keys in order and releases them in reverse.
chord() {
    local down=() up=() key
    for key in "$@"; do down+=("+$key"); up=("-$key" "${up[@]}"); done
    "$work/tools/WaylandFakeKeys" "${down[@]}" "${up[@]}"
}

# Qt's key codes, as kglobalaccel keeps them.
meta_shift_y=$((0x10000000 | 0x02000000 | 0x59))
meta_shift_u=$((0x10000000 | 0x02000000 | 0x55))
action="array:string:io.github.ephemora.Ephemora,add-selection,Ephemora,Add selection"
# shortcutKeys or defaultShortcutKeys: each key sequence comes as four ints, unused ones 0.
# (The older defaultShortcut answers with the active keys.)
keys_of() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
        "org.kde.KGlobalAccel.$1" "$action" | awk '/int32/ && $2 != 0 {print $2}' |
        paste -sd,
}
active_is() { [[ "$(keys_of shortcutKeys)" == "$1" ]]; }
# Some key of our component is in use: the running program has registered.
registered() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel \
        /component/io_github_ephemora_Ephemora org.kde.kglobalaccel.Component.isActive |
        grep -q 'boolean true'
}
unregistered() { ! registered; }

copy_files() {
    local uris="" path
    for path in "$@"; do uris+="file://$path"$'\r\n'; done
    printf '%s' "$uris" | wl-copy -t text/uri-list
}

# On Wayland, up once it has taken its name on the bus.
start_wayland_program() {
    QT_QPA_PLATFORM=wayland start_program
    wait_for 15 program_up
}

log "starting Plasma on kwin_wayland"
if ! start_plasma; then
    tail -5 "$out/kwin.log" "$out/plasmashell.log" 2>/dev/null || true
    echo "FAIL: the Plasma Wayland session did not start"
    exit 1
fi
shot 00-plasma

log "starting $program"
start_wayland_program || fail "the program did not start"
if wait_for 10 active_is "$meta_shift_y"; then
    pass "Meta+Shift+Y is the action's key in KDE's global shortcuts"
else
    fail "the action's key is '$(keys_of shortcutKeys)'"
fi
if [[ "$(keys_of defaultShortcutKeys)" == "$meta_shift_y" ]]; then
    pass "Meta+Shift+Y is registered as the action's default"
else
    fail "the action's default is '$(keys_of defaultShortcutKeys)', not Meta+Shift+Y"
fi
shot 01-icon

log "the hot key with files copied elsewhere"
echo one >"$work/files/copied one.txt"
echo two >"$work/files/copied-two.txt"
copy_files "$work/files/copied%20one.txt" "$work/files/copied-two.txt"
chord $meta $shift $key_y
if wait_for 10 state_has "copied one.txt" && wait_for 2 state_has "copied-two.txt"; then
    pass "Meta+Shift+Y adds the files on the clipboard"
else
    fail "Meta+Shift+Y did not add the clipboard's files"
fi
shot 02-hotkey

log "the user gives the action another key in System Settings"
dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
    org.kde.KGlobalAccel.setForeignShortcut "$action" "array:int32:$meta_shift_u" \
    >/dev/null
wait_for 5 active_is "$meta_shift_u" || fail "the service did not take the user's key"
stop_program
wait_for 10 unregistered ||
    fail "the action stayed in use after the program ended"
start_wayland_program || fail "the program did not start again"
# Once the program has registered again, the key must still be the user's.
wait_for 10 registered || fail "the program did not register again"
if active_is "$meta_shift_u"; then
    pass "the user's key survives a restart of the program"
else
    fail "after a restart of the program the key is '$(keys_of shortcutKeys)'"
fi
echo three >"$work/files/after-restart.txt"
copy_files "$work/files/after-restart.txt"
chord $meta $shift $key_u
if wait_for 10 state_has "after-restart.txt"; then
    pass "the user's key adds the copied file"
else
    fail "the user's key did not add the copied file"
fi

log "a new login"
stop_program
# The service writes its file a moment after a change.
wait_for 10 grep -q "add-selection=Meta+Shift+U,Meta+Shift+Y" \
    "$work/config/kglobalshortcutsrc" || fail "the user's key was not written down"
end_plasma
if start_plasma; then
    start_wayland_program || fail "the program did not start in the new session"
    wait_for 10 registered || fail "the program did not register in the new session"
    if active_is "$meta_shift_u" && [[ "$(keys_of defaultShortcutKeys)" == "$meta_shift_y" ]]; then
        pass "the user's key and our default survive a new login"
    else
        fail "after a new login the key is '$(keys_of shortcutKeys)', the default" \
            "'$(keys_of defaultShortcutKeys)'"
    fi
else
    fail "the second Plasma session did not start"
fi

log "ephemora --add-selection, as a custom shortcut would run it"
echo four >"$work/files/by-command.txt"
copy_files "$work/files/by-command.txt"
if timeout 10 "$program" --add-selection >>"$out/second.log" 2>&1; then
    pass "a later launch with --add-selection exits 0"
else
    fail "the later launch with --add-selection failed: $(cat "$out/second.log")"
fi
if wait_for 10 state_has "by-command.txt"; then
    pass "--add-selection adds the copied file"
else
    fail "--add-selection did not add the copied file"
fi
shot 03-add-selection
stop_program

# Every start of the program so far wrote to this log, the splash's whole life included.
if grep -q "does not support setting window opacity" "$out/ephemora.log"; then
    fail "the splash tried to fade on Wayland"
else
    pass "no opacity warnings from the splash"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all Plasma Wayland checks passed"
