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
