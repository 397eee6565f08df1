#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program and the panels that show its icon, started in every order, in an X11
# session of its own (Xvfb, openbox, dunst) on a private bus: an X11 tray before and after the
# program, a StatusNotifierItem-only host (a watcher of our own, and LXQt's panel where it is
# installed) long after it, a start at login, and no display at all.
#
#   tests/desktop/tray-start-orders.sh [BUILD_DIR]
#
# Screenshots and logs stay in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder).
# "check && pass ... || fail ...": pass only prints, so fail runs exactly when the check fails.
# shellcheck disable=SC2015
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="$(cd "${1:-$source_dir/build}" && pwd)"

if [[ -z "${EPHEMORA_DESKTOP_INNER:-}" ]]; then
    export EPHEMORA_DESKTOP_INNER=1
    exec dbus-run-session -- "$0" "$build_dir"
fi

for tool in Xvfb openbox tint2 dunst xdotool xprop import python3 c++ pkg-config; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d /tmp/ephemora-orders.XXXXXX)"
out="${EPHEMORA_DESKTOP_OUT:-$work/out}"
mkdir -p "$out" "$work/prefix" "$work/runtime" "$work/files"
chmod 700 "$work/runtime"
pids=()
failures=0
tint2=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work/prefix" "$work/sni-watcher"
    echo "screenshots and logs: $out"
}
trap cleanup EXIT

log() { printf '== %s\n' "$*"; }
source "$here/session.sh"
shot() { import -window root "$out/$1.png" 2>/dev/null || true; }

cmake --install "$build_dir" --prefix "$work/prefix" >"$out/install.log"
program="$work/prefix/bin/ephemora"
[[ -x "$program" ]] || { echo "FAIL: no installed program"; exit 1; }
build_sni_watcher "$work/sni-watcher"

export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP LC_ALL
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
start_x11 "$out"
start_dunst "$out" || { echo "FAIL: dunst did not start"; exit 1; }

fresh_home() {
    export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}
start_program() {
    (cd "$work/files" && exec "$program" "$@") >>"$out/ephemora.log" 2>&1 &
    app=$!
    pids+=("$app")
    started_ms=$(now_ms)
}
program_ended() { ! kill -0 "$app" 2>/dev/null; }
stop_program() {
    kill -TERM "$app" 2>/dev/null || true
    wait_for 10 program_ended || kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
stop_pid() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
panel_visible() { panel_window >/dev/null; }
panel_hidden() { ! panel_visible; }
splash_visible() { window_of_size 500x500 >/dev/null; }
start_sni_host() {
    : >"$out/sni-items.log"
    "$work/sni-watcher" >"$out/sni-items.log" 2>>"$out/sni-watcher.log" &
    sni=$!
    pids+=("$sni")
    host_ms=$(now_ms)
    wait_for 5 name_has_owner org.kde.StatusNotifierWatcher
}
sni_registered() { test -s "$out/sni-items.log"; }
sni_call() {
    local service path
    read -r _ service path <"$out/sni-items.log"
    dbus-send --session --print-reply --dest="$service" "$path" \
        "org.kde.StatusNotifierItem.$1" int32:600 int32:10 >/dev/null
}
# A menu of ours: a small visible window that is neither the panel nor the splash.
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

log "the panel before the program: the icon comes at once"
fresh_home panel-first
start_tint2 "$out"
sleep 1 # the tray is up
start_program
if wait_for 15 splash_visible; then
    # The splash is shown right after the status item: with the tray up, the icon is there too,
    # not only after the 2 s wait for a late tray.
    if wait_for 1 tray_icon; then
        pass "with an X11 tray already up the icon is there with the splash ($(($(now_ms) - started_ms)) ms)"
    else
        fail "the icon was not there with the splash"
    fi
else
    fail "no splash"
fi
wait_for 15 tray_icon || fail "no tray icon at all"
panel_hidden && pass "with a tray, no window opens by itself" ||
    fail "a window opened although the icon is in the tray"
shot 30-panel-first
stop_program
stop_pid "$tint2"

log "the program before the panel: the icon follows the tray"
fresh_home program-first
start_program
wait_for 15 panel_visible && pass "no tray yet: the panel opens as a window" ||
    fail "no tray yet, and no window"
sleep 2
start_tint2 "$out"
tray_ms=$(now_ms)
if wait_for 10 tray_icon; then
    elapsed=$(($(now_ms) - tray_ms))
    ((elapsed <= 2500)) && pass "the icon appears $elapsed ms after the tray" ||
        fail "the icon took $elapsed ms after the tray"
else
    fail "no icon after the tray came"
fi
stop_program
stop_pid "$tint2"

log "a StatusNotifierItem-only host 6 s after the program"
fresh_home sni-late
start_program
wait_for 15 panel_visible || fail "no tray yet, and no window"
# The window of the start is closed; the icon will be the way back.
xdotool windowactivate --sync "$(panel_window)" key --clearmodifiers Escape 2>/dev/null || true
wait_for 5 panel_hidden || true
dunstctl close-all
# Not a wait for a condition: the scenario itself is a tray host that comes 6 s after the start.
sleep $((6 - ($(now_ms) - started_ms) / 1000)) 2>/dev/null || true
start_sni_host || fail "the watcher did not start"
if wait_for 10 sni_registered; then
    read -r registered_ms _ <"$out/sni-items.log"
    elapsed=$((registered_ms - host_ms))
    ((elapsed <= 2000)) &&
        pass "the icon registers with a host that came $((host_ms - started_ms)) ms late, $elapsed ms after it" ||
        fail "the icon took $elapsed ms to register with the late host"
    xdotool mousemove 600 10
    sni_call Activate
    wait_for 5 panel_visible && pass "Activate on the late icon opens the panel" ||
        fail "Activate on the late icon did nothing"
    sni_call Activate
    wait_for 5 panel_hidden || fail "a second Activate left the panel open"
    sni_call ContextMenu
    if wait_for 5 menu_visible; then
        pass "the late icon's host gets the status menu"
        sleep 0.3
        shot 31-late-host-menu
        # Up from no selection picks the last entry: Quit.
        xdotool key --clearmodifiers Up Return
        wait_for 10 program_ended && pass "Quit from that menu ends the program" ||
            fail "Quit from the late icon's menu did nothing"
    else
        fail "no menu for the late icon's host"
    fi
else
    fail "the icon never registered with the late host"
fi
stop_program
stop_pid "$sni"

if command -v lxqt-panel >/dev/null; then
    log "LXQt's panel with only its StatusNotifier plugin, after the program"
    fresh_home lxqt
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true
panels=panel1

[panel1]
alignment=-1
position=Top
plugins=statusnotifier
size=32

[statusnotifier]
type=statusnotifier
CONF
    start_program
    wait_for 15 panel_visible || true
    xdotool windowactivate --sync "$(panel_window)" key --clearmodifiers Escape 2>/dev/null || true
    dunstctl close-all
    sleep 4
    lxqt-panel >"$out/lxqt-panel.log" 2>&1 &
    lxqt=$!
    pids+=("$lxqt")
    lxqt_items() {
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
            /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
            string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems 2>/dev/null
    }
    if wait_for 15 bash -c "$(declare -f lxqt_items); lxqt_items | grep -q StatusNotifierItem"; then
        pass "LXQt's panel, started after the program, lists its icon"
        sleep 1
        shot 32-lxqt-late
        # The panel sits at the top left: its first icon is ours. No D-Bus menu: LXQt asks for
        # ContextMenu, and the program shows its own.
        xdotool mousemove 12 15 click 3
        if wait_for 5 menu_visible; then
            pass "a right click on the icon in LXQt's panel shows the status menu"
            shot 33-lxqt-menu
        else
            fail "a right click in LXQt's panel showed no menu"
        fi
        xdotool key --clearmodifiers Escape
    else
        fail "LXQt's panel does not list the icon"
        shot 32-lxqt-late
    fi
    stop_program
    stop_pid "$lxqt"
fi

log "at login: a slow tray gets its time, and no window comes up"
fresh_home login
start_program --autostart
sleep 5
panel_hidden && pass "at login the window does not open after 2 s" ||
    fail "at login the window opened before the tray had its time"
start_sni_host || fail "the watcher did not start"
wait_for 10 sni_registered && pass "the login's slow tray gets the icon" ||
    fail "the login's tray got no icon"
sleep 2
panel_hidden && pass "once the icon is in a tray, no window comes up" ||
    fail "a window came up although the icon is in a tray"
stop_program
stop_pid "$sni"

log "no display"
fresh_home no-display
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$work/files" \
    >"$out/no-display.log" 2>&1 || status=$?
lines=$(grep -c . "$out/no-display.log" || true)
((status == 1)) && ((lines == 1)) &&
    pass "without a display or an instance: one line ($(cat "$out/no-display.log")), status 1" ||
    fail "without a display: status $status, said: $(cat "$out/no-display.log")"
echo five >"$work/files/over-ssh.txt"
start_program
wait_for 15 name_has_owner io.github.ephemora.Ephemora || fail "the program did not start"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" \
    "$work/files/over-ssh.txt" "$work/files/no such file" >"$out/handover.log" 2>&1 ||
    status=$?
state_has() { grep -q -- "$1" "$XDG_DATA_HOME/Ephemora/state.json" 2>/dev/null; }
kill -TERM "$app"
wait_for 10 program_ended || true
((status == 0)) && state_has over-ssh.txt &&
    pass "without a display the path still reaches the running instance" ||
    fail "the handover without a display failed ($status): $(cat "$out/handover.log")"
grep -q 'no such file' "$out/handover.log" &&
    pass "the path that names nothing is named on standard error" ||
    fail "nothing said about the missing path: $(cat "$out/handover.log")"
status=0
env -u DISPLAY "$program" "$work/files/no such file" >"$out/none-added.log" 2>&1 || status=$?
((status == 1)) && pass "when none of the paths can be added the status is 1" ||
    fail "none of the paths could be added, and the status was $status"

log "a platform without X11: offscreen"
fresh_home offscreen
QT_QPA_PLATFORM=offscreen start_program
sleep 3
if kill -0 "$app" 2>/dev/null; then
    pass "under QT_QPA_PLATFORM=offscreen the program runs"
else
    wait "$app" 2>/dev/null && status=0 || status=$?
    fail "under offscreen the program ended with status $status"
fi
stop_program

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all start-order checks passed"
