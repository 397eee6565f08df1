#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program and the panels that show its icon, started in every order, in an X11
# session of its own (Xvfb, openbox, dunst) on a private bus: an X11 tray before and after the
# program, a StatusNotifierItem-only host (a watcher of our own, and LXQt's panel where it is
# installed) after it has opened its window for want of one, a start at login, and no display
# at all.
#
#   tests/desktop/tray-start-orders.sh [BUILD_DIR]
#
# Screenshots and logs stay in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder).
# "check && pass ... || fail ...": pass only prints, so fail runs exactly when the check fails.
# shellcheck disable=SC2015
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session orders "${1:-}" Xvfb openbox tint2 dunst xdotool xprop import python3 c++ pkg-config
build_sni_watcher "$work/tools/sni-watcher"
start_x11 "$out"
start_dunst "$out" || { echo "FAIL: dunst did not start"; exit 1; }

stop_pid() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
splash_visible() { window_of_size 500x500 >/dev/null; }
start_sni_host() {
    : >"$out/sni-items.log"
    "$work/tools/sni-watcher" >"$out/sni-items.log" 2>>"$out/sni-watcher.log" &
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
log "the panel before the program: the icon comes at once"
fresh_home panel-first
start_tint2 "$out"
wait_for 15 tray_running || fail "tint2 did not take the tray"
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

log "a StatusNotifierItem-only host long after the program"
fresh_home sni-late
start_program
# Late: the program has stopped waiting for a tray and opened its window.
wait_for 15 panel_visible || fail "no tray yet, and no window"
# The window of the start is closed; the icon will be the way back.
xdotool windowactivate --sync "$(panel_window)" key --clearmodifiers Escape 2>/dev/null || true
wait_for 5 panel_hidden || true
dunstctl close-all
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
        shot 31-late-host-menu "$(menu_window || true)"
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
    # Late again: after the program opened its window for want of a tray.
    wait_for 15 panel_visible || true
    xdotool windowactivate --sync "$(panel_window)" key --clearmodifiers Escape 2>/dev/null || true
    wait_for 5 panel_hidden || true
    dunstctl close-all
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
        shot 32-lxqt-late
        # The panel sits at the top left: its first icon is ours. The item's menu is on the bus:
        # LXQt's panel draws it, as a menu window of its own, with our entries.
        lxqt_menu() {
            local id geometry
            for id in $(xdotool search --onlyvisible --class lxqt-panel 2>/dev/null); do
                geometry="$(xdotool getwindowgeometry "$id" 2>/dev/null)"
                [[ "$geometry" =~ Geometry:\ ([0-9]+)x([0-9]+) ]] && ((BASH_REMATCH[1] > 100)) &&
                    ((BASH_REMATCH[2] > 100)) && ((BASH_REMATCH[1] < 1000)) && echo "$id" && return 0
            done
            return 1
        }
        xdotool mousemove 12 15 click 3
        if wait_for 5 lxqt_menu; then
            pass "a right click on the icon in LXQt's panel shows the status menu"
            shot 33-lxqt-menu
            # Its first entry opens the panel: the click comes back over the bus.
            eval "$(xdotool getwindowgeometry --shell "$(lxqt_menu)")"
            xdotool mousemove $((X + 40)) $((Y + 14)) click 1
            if wait_for 10 panel_visible; then
                pass "the menu's first entry, clicked in LXQt's panel, opens the panel"
            else
                fail "the menu's first entry did not open the panel"
            fi
            xdotool key --clearmodifiers Escape
        else
            fail "a right click in LXQt's panel showed no menu"
            xdotool key --clearmodifiers Escape
        fi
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
never_within 5 panel_visible && pass "at login the window does not open after 2 s" ||
    fail "at login the window opened before the tray had its time"
start_sni_host || fail "the watcher did not start"
wait_for 10 sni_registered && pass "the login's slow tray gets the icon" ||
    fail "the login's tray got no icon"
never_within 3 panel_visible && pass "once the icon is in a tray, no window comes up" ||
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
wait_for 15 program_up || fail "the program did not start"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" \
    "$work/files/over-ssh.txt" "$work/files/no such file" >"$out/handover.log" 2>&1 ||
    status=$?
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
# Past its wait for a tray, which ends in the panel opening as a window.
if wait_for 15 program_up && never_within 3 program_ended; then
    pass "under QT_QPA_PLATFORM=offscreen the program runs"
elif program_ended; then
    wait "$app" 2>/dev/null && status=0 || status=$?
    fail "under offscreen the program ended with status $status"
else
    fail "under offscreen the program did not take its name on the bus"
fi
stop_program

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all start-order checks passed"
