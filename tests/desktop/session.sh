# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the desktop tests, sourced after `set -euo pipefail`: the session's preamble
# (begin_session), the checks' reporting, waiting, starting and stopping the program, an X server
# with a window manager, finding the program's windows and taking pictures of them.

pids=()
failures=0
app=""

pass() { printf 'PASS: %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}
skip() {
    echo "SKIP: $*"
    exit 77
}
log() { printf '== %s\n' "$*"; }

# begin_session NAME BUILD_DIR TOOL...: skips (77) when a tool is missing; installs the build
# into a temporary prefix and runs the test again on a session bus of its own, with fresh
# XDG folders. Sets work (the test's folder, under $TMPDIR), out (pictures and logs:
# $EPHEMORA_DESKTOP_OUT or a folder in work), prefix and program. With bus_finds_program set,
# the bus can start the installed program by D-Bus activation.
begin_session() {
    local name="$1" build="$2" tool
    shift 2
    source_dir="$(cd "${BASH_SOURCE[0]%/*}/../.." && pwd)"
    build_dir="$(cd "${build:-$source_dir/build}" && pwd)"
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    if [[ -z "${EPHEMORA_SESSION_WORK:-}" ]]; then
        # Installed before the bus starts, so that the bus sees the installed D-Bus service.
        work="$(mktemp -d -t "ephemora-$name.XXXXXX")"
        cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log"
        if [[ -n "${bus_finds_program:-}" ]]; then
            export XDG_DATA_DIRS="$work/prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
        fi
        EPHEMORA_SESSION_WORK="$work" exec dbus-run-session -- "$0" "$build_dir"
    fi
    work="$EPHEMORA_SESSION_WORK"
    unset EPHEMORA_SESSION_WORK
    prefix="$work/prefix"
    program="$prefix/bin/ephemora"
    out="${EPHEMORA_DESKTOP_OUT:-$work/out}"
    mkdir -p "$out" "$work/runtime" "$work/files" "$work/tools"
    chmod 700 "$work/runtime"
    mv "$work/install.log" "$out/install.log"
    trap end_session EXIT
    [[ -x "$program" ]] || {
        echo "FAIL: no installed program"
        exit 1
    }
    export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
    export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
    unset LC_ALL LANGUAGE WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP
    # Sanitizer builds: leaks of the desktop libraries are not ours to judge here.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
}

# Ends what the test started. The pictures and logs stay; the installed program does not.
end_session() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    # CI keeps only what is printed: the program's own account of a failed run goes with it.
    if ((${failures:-0} > 0)) && [[ -s "$out/ephemora.log" ]]; then
        echo "the program's last lines:"
        tail -n 40 "$out/ephemora.log" | sed 's/^/    /'
    fi
    rm -rf "$prefix" "$work/tools" "$work/runtime"
    echo "screenshots and logs: $out"
}

# A data folder and settings of their own for the case $1.
fresh_home() {
    export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config"
    mkdir -p "$XDG_DATA_HOME/Ephemora" "$XDG_CONFIG_HOME"
    chmod 700 "$XDG_DATA_HOME/Ephemora"
}

# The program with the arguments given, from the folder of the test's files; its pid is in app.
start_program() {
    (cd "$work/files" && exec "$program" "$@") >>"$out/ephemora.log" 2>&1 &
    app=$!
    pids+=("$app")
    # shellcheck disable=SC2034 # read by the tests that time the start
    started_ms=$(now_ms)
}
program_ended() { exited "$app"; }
# The program has taken its name on the bus.
program_up() { name_has_owner io.github.ephemora.Ephemora; }
stop_program() {
    kill -TERM "$app" 2>/dev/null || true
    wait_for 10 program_ended || kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}

# The program's list holds something that matches $1.
state_has() { grep -q -- "$1" "$XDG_DATA_HOME/Ephemora/state.json" 2>/dev/null; }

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

# For what must not happen: true when the command after $1 stays false for $1 seconds. It ends
# at once when the command succeeds.
never_within() { ! wait_for "$@"; }

not() { ! "$@"; }

# Whether process $1 is gone. A zombie counts as gone: it has ended, and where nothing reaps it
# (a program the bus started, in a PID namespace whose init does not wait for it) kill -0 keeps
# finding it.
exited() {
    kill -0 "$1" 2>/dev/null || return 0
    [[ $(sed -n 's/^.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null) == Z ]]
}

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

panel_visible() { panel_window >/dev/null; }
panel_hidden() { ! panel_visible; }

# A menu of ours by its size: a visible window that is neither the panel nor the launch card
# and is larger than a tooltip.
menu_visible() {
    local id geometry
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        geometry="$(xdotool getwindowgeometry "$id" 2>/dev/null)"
        [[ "$geometry" == *"Geometry: 430x560"* || "$geometry" == *"Geometry: 500x500"* ]] &&
            continue
        [[ "$geometry" =~ Geometry:\ ([0-9]+)x([0-9]+) ]] && ((BASH_REMATCH[1] > 100)) &&
            ((BASH_REMATCH[2] > 60)) && return 0
    done
    return 1
}

# Window $1 is the one with the keyboard focus.
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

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
# whose window type is a menu's, not the tray icon's override type or a tooltip's. The type is a
# list, most wanted first: Qt 6.4 gives its menus NORMAL alone, Qt 6.8 POPUP_MENU, NORMAL.
menu_window() {
    local id type
    for id in $(xdotool search --onlyvisible --class ephemora 2>/dev/null); do
        type="$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)" || continue
        type="${type#*= }"
        if [[ "${type%%,*}" =~ ^_NET_WM_WINDOW_TYPE_(NORMAL|POPUP_MENU|DROPDOWN_MENU)$ ]] &&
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

# A picture of the whole screen as $out/$1.png, once window $2 (if given) and then the screen
# hold still.
shot() {
    if [[ -n "${2:-}" ]]; then
        last_look=""
        wait_for 10 painted "$2" || true
    fi
    picture "$out/$1.png"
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

# tint2 as an X11 (XEmbed) tray at the top right, its configuration and log in $1, with the
# further configuration lines given; its pid is in $tint2.
start_tint2() {
    local folder="$1"
    shift
    {
        printf '%s\n' "panel_items = S" "panel_position = top right horizontal" \
            "panel_size = 100% 32" "panel_background_id = 1" "background_color = #303030 100" \
            "systray_padding = 4 2 4" "systray_icon_size = 22"
        printf '%s\n' "$@"
    } >"$folder/tint2rc"
    tint2 -c "$folder/tint2rc" >>"$folder/tint2.log" 2>&1 &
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
