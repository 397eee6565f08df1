# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the desktop tests, sourced after `set -euo pipefail`: the checks' reporting, waiting,
# an X server with a window manager, finding the program's windows and taking pictures of them.
# The caller sets `pids=()` and `failures=0`.

pass() { printf 'PASS: %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# Waits up to $1 seconds for the command after it to succeed. Every wait of the desktop tests
# is one of these, never a fixed sleep: a wait ends as soon as its condition holds, so the
# timeouts only bound a failure and are generous for a loaded machine.
wait_for() {
    local timeout="$1"
    shift
    local deadline=$((${EPOCHREALTIME/[^0-9]/} + timeout * 1000000))
    until "$@" >/dev/null 2>&1; do
        if ((${EPOCHREALTIME/[^0-9]/} >= deadline)); then
            return 1
        fi
        sleep 0.1
    done
}

# Whether process $1 is gone.
exited() { ! kill -0 "$1" 2>/dev/null; }

# Xvfb on a display it picks itself (-displayfd: the first free one, so that sessions running
# side by side never meet on one), then openbox; their logs go into the folder $1. Sets DISPLAY
# and xvfb_pid.
start_x11() {
    local fifo="$1/xvfb-display" number=""
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    # The number comes once the server takes connections; end of file if it gave up.
    read -r -t 60 number <"$fifo" || true
    rm -f "$fifo"
    if [[ ! "$number" =~ ^[0-9]+$ ]]; then
        echo "FAIL: Xvfb did not start: $(cat "$1/xvfb.log")"
        exit 1
    fi
    export DISPLAY=":$number"
    openbox >"$1/openbox.log" 2>&1 &
    pids+=($!)
    # Windows mapped before the window manager runs would stay unmanaged.
    wait_for 30 window_manager_running || {
        echo "FAIL: openbox did not start"
        exit 1
    }
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Some client owns the X selection $1.
selection_owned() {
    python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = (ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int)
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = (ctypes.c_void_p, ctypes.c_ulong)
x11.XGetSelectionOwner.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
atom = x11.XInternAtom(display, sys.argv[1].encode(), 0)
sys.exit(0 if x11.XGetSelectionOwner(display, atom) else 1)
PY
}

# An X11 tray runs: it owns the tray selection of the screen.
tray_running() { selection_owned _NET_SYSTEM_TRAY_S0; }

# The panel is the program's window of the panel's size.
panel_window() {
    local id
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null)" == *"Geometry: 430x560"* ]]; then
            echo "$id"
            return 0
        fi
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

# Window $1 is mapped and shown.
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# The launch card is gone (it fades out by itself a moment after the start).
splash_gone() {
    local id
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null)" == *"Geometry: 500x500"* ]]; then
            return 1
        fi
    done
}

# A menu of ours is open: a shown window of the program that bypasses the window manager and
# has a type of one window only, not the tray icon's override type or a tooltip's (Qt 6.4 gives
# its menus the normal type).
menu_window() {
    local id type
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        type="$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)" || continue
        if [[ "$type" =~ =\ _NET_WM_WINDOW_TYPE_(NORMAL|POPUP_MENU|DROPDOWN_MENU)$ ]] &&
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The pixels of window $1 (a part of it: ImageMagick geometry $2, such as 40x20+10+5), as one
# checksum, and how many colours they have.
pixels() {
    local crop=()
    if [[ -n "${2:-}" ]]; then
        crop=(-crop "$2" +repage)
    fi
    import -window "$1" "${crop[@]}" miff:- 2>/dev/null | identify -format '%# %k\n' - 2>/dev/null
}

# Window $1 (or part $2 of it) looks different from the checksum $3.
pixels_changed() {
    local now
    now="$(pixels "$1" "${2:-}")" || return 1
    [[ -n "$now" && "${now%% *}" != "$3" ]]
}

# Window $1 has been painted: more than a few colours (an unpainted window shows one, or the
# root's two), and the same pixels as at the previous look.
last_look=""
painted() {
    local now
    now="$(pixels "$1")" || return 1
    local previous="$last_look"
    last_look="$now"
    [[ -n "$now" && "$now" == "$previous" && "${now##* }" -gt 8 ]]
}

# Saves a picture of window $2 (default: the whole screen) as the file $1 once it is painted and
# holds still. A picture is for a person to look at: one taken early is kept all the same.
picture() {
    last_look=""
    wait_for 10 painted "${2:-root}" || true
    import -window "${2:-root}" "$1" 2>/dev/null || true
}

# Builds the StatusNotifierWatcher stand-in (beside this file) as the executable $1.
build_sni_watcher() {
    local qt_dbus
    read -ra qt_dbus <<<"$(pkg-config --cflags --libs Qt6DBus)"
    c++ -std=c++20 -fPIC -O1 "${BASH_SOURCE[0]%/*}/StatusNotifierWatcherPeer.cpp" -o "$1" \
        "${qt_dbus[@]}"
}

# Asked without starting anything: the bus could otherwise launch a service for the name.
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
    pids+=("$tint2")
}

# A window of ours of the given size ("500x500"), visible.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null)" == *"Geometry: $1"* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
