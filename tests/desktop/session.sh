# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the desktop tests, sourced after `set -euo pipefail`: the checks' reporting, waiting,
# an X server with a window manager, and finding the program's windows.
# The caller sets `pids=()` and `failures=0`.

pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local timeout="$1"; shift
    local deadline=$((SECONDS + timeout))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Xvfb on a free-looking display, and openbox; their logs go into the folder $1.
start_x11() {
    export DISPLAY=":$((90 + RANDOM % 400))"
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 10 xdotool getdisplaygeometry || { echo "FAIL: Xvfb did not start"; exit 1; }
    openbox >"$1/openbox.log" 2>&1 &
    pids+=($!)
}

# The panel is the program's window of the panel's size.
panel_window() {
    local id
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null)" == *"Geometry: 430x560"* ]] &&
            echo "$id" && return 0
    done
    return 1
}

# The tray icon: a small window of ours inside the tray.
tray_icon() {
    local id geometry
    for id in $(xdotool search --class ephemora 2>/dev/null); do
        geometry="$(xdotool getwindowgeometry "$id" 2>/dev/null)"
        if [[ "$geometry" =~ Geometry:\ ([0-9]+)x([0-9]+) ]] && ((BASH_REMATCH[1] <= 32)) &&
            ((BASH_REMATCH[1] > 1)); then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Asked without starting anything: the bus could otherwise launch a service of its own.
name_has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# dunst as the notification server, keeping every notice on screen; its log goes into $1.
start_dunst() {
    cat >"$1/dunstrc" <<'DUNST'
[global]
    width = 320
    origin = top-right
    offset = 10x44
    font = Monospace 9
    format = "<b>%s</b>\n%b"
    idle_threshold = 0
    show_age_threshold = -1
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
DUNST
    dunst -config "$1/dunstrc" >"$1/dunst.log" 2>&1 &
    pids+=($!)
    wait_for 10 name_has_owner org.freedesktop.Notifications
}

# tint2 as an X11 (XEmbed) tray at the top right; its pid is in $tint2.
start_tint2() {
    cat >"$1/tint2rc" <<'TINT2'
panel_items = S
panel_position = top right horizontal
panel_size = 100% 32
panel_background_id = 1
background_color = #303030 100
systray_padding = 4 2 4
systray_icon_size = 22
TINT2
    tint2 -c "$1/tint2rc" >>"$1/tint2.log" 2>&1 &
    tint2=$!
    pids+=($tint2)
}

# The StatusNotifierWatcher stand-in, built into $1/sni-watcher; it prints each registration.
build_sni_peer() {
    c++ -std=c++20 -fPIC -O1 $(pkg-config --cflags Qt6DBus) \
        "$(dirname "${BASH_SOURCE[0]}")/StatusNotifierWatcherPeer.cpp" \
        -o "$1/sni-watcher" $(pkg-config --libs Qt6DBus)
}

# A window of ours of the given size ("500x500"), visible.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null)" == *"Geometry: $1"* ]] &&
            echo "$id" && return 0
    done
    return 1
}

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
