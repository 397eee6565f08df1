#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the installed program in a real X11 session of its own: Xvfb, openbox,
# tint2 (an X11 tray) and dunst (notifications) on a private session bus, driven with xdotool
# and xclip. Installs nothing on the machine: the program goes into a temporary prefix.
#
#   tests/desktop/run-desktop-tests.sh [BUILD_DIR]
#
# Screenshots and logs stay in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session desktop "${1:-}" Xvfb openbox tint2 dunst dunstctl dunstify xdotool xclip xprop \
    xwininfo import identify python3
start_x11 "$out"

cat >"$work/dunstrc" <<'DUNST'
[global]
    width = 320
    origin = top-right
    offset = 10x44
    font = Monospace 9
    format = "<b>%s</b>\n%b"
    idle_threshold = 0
    show_age_threshold = -1
# A notification that keeps the server's own timeout goes after 15 s (dunst's default is 10 s):
# a warning must outlast it.
[urgency_low]
    timeout = 15
[urgency_normal]
    timeout = 15
[urgency_critical]
    timeout = 0
# The notice that the program went on in the background leaves by itself: the expiry warning
# is the one notification the checks below act on.
[background-notice]
    summary = "Ephemora is still running"
    timeout = 1
DUNST
dunst -config "$work/dunstrc" >"$out/dunst.log" 2>&1 &
pids+=($!)
wait_for 30 name_has_owner org.freedesktop.Notifications ||
    { echo "FAIL: dunst did not start"; exit 1; }

dbus-monitor --session >"$out/dbus-monitor.log" 2>&1 &
pids+=($!)

# An item that is due for its warning at once: it expires in 2 minutes.
data="$work/data/Ephemora"
mkdir -p "$data"
chmod 700 "$data"
echo soon >"$work/files/soon.txt"
now_iso() { date -u -d "@$(($(date +%s) + $1))" +%Y-%m-%dT%H:%M:%SZ; }
cat >"$data/state.json" <<JSON
[
  {
    "addedAt" : "$(now_iso -60)",
    "displayName" : "soon.txt",
    "expiresAt" : "$(now_iso 120)",
    "fiveMinuteWarningSent" : false,
    "id" : "0E1D2C3B-4A59-4867-9786-A5B4C3D2E1F0",
    "locked" : false,
    "path" : "$work/files/soon.txt"
  }
]
JSON

item_locked() {
    python3 - "$data/state.json" "$1" <<'PY'
import json, sys
items = json.load(open(sys.argv[1]))
sys.exit(0 if any(i["id"] == sys.argv[2] and i["locked"] for i in items) else 1)
PY
}

log "starting $program"
start_program

# No tray yet: after a short wait the panel opens as an ordinary window.
if wait_for 30 panel_visible; then
    panel="$(panel_window)"
    if xprop -id "$panel" _NET_WM_STATE | grep -q SKIP_TASKBAR; then
        fail "without a tray the panel opened but is kept out of the taskbar"
    else
        pass "without a tray the first launch opens the panel as an ordinary window"
    fi
    shot 00-no-tray "$panel"
    # Closed the ordinary way: through the window manager.
    xdotool windowactivate --sync "$panel" key --clearmodifiers alt+F4 || true
    wait_for 15 panel_hidden || fail "the panel window did not close"
    # Without an icon to come back to, a notice says where the program went.
    if wait_for 5 grep -q '"Ephemora is still running"' "$out/dbus-monitor.log"; then
        pass "closing the window without a tray says how to get it back"
    else
        fail "no notice after closing the window without a tray"
    fi
else
    fail "without a tray nothing opened"
fi

# The tray comes up after the program, as at login: the icon follows.
start_tint2 "$out" "panel_items = TS" "panel_margin = 0 0" "wm_menu = 0" "panel_dock = 0" \
    "panel_layer = top" "strut_policy = follow_size" "taskbar_mode = single_desktop" \
    "systray_monitor = 1"
if wait_for 30 tray_icon && wait_for 15 viewable "$(tray_icon)"; then
    icon="$(tray_icon)"
    pass "the tray icon appears once a tray comes up"
else
    fail "no tray icon"
    shot no-icon
    exit 1
fi
wait_for 15 splash_gone || fail "the launch card stayed on screen"
shot 01-icon "$icon"

eval "$(xdotool getwindowgeometry --shell "$icon")"
icon_x=$((X + WIDTH / 2))
icon_y=$((Y + HEIGHT / 2))
click_icon() { xdotool mousemove "$icon_x" "$icon_y" click 1; }

log "left click on the icon at $icon_x,$icon_y"
click_icon
if wait_for 15 panel_visible; then
    pass "a left click opens the panel"
    if xprop -id "$(panel_window)" _NET_WM_STATE | grep -q SKIP_TASKBAR; then
        pass "the panel under the icon has no taskbar entry"
    else
        fail "the panel under the icon shows in the taskbar"
    fi
else
    fail "the panel did not open"
fi
shot 02-panel-open "$(panel_window)"
click_icon
if wait_for 15 panel_hidden; then
    pass "a second left click closes the panel"
else
    fail "the panel stayed open"
fi
shot 03-panel-closed

log "warning notification"
displayed() { [[ "$(dunstctl count displayed)" == "$1" ]]; }
warning_shown() { ! displayed 0; }
if wait_for 30 warning_shown; then
    pass "the expiry warning is shown"
    shot 04-warning
    # A notification with the server's timeout, sent after the warning, goes first.
    probe_sent=$(date +%s)
    dunstify -a probe "probe" "goes with the server's timeout" || true
    if wait_for 15 displayed 2 && wait_for 40 displayed 1; then
        pass "the warning is still shown after $(($(date +%s) - probe_sent)) s, past the server's timeout"
    else
        fail "the warning did not outlast the server's timeout (displayed: $(dunstctl count displayed))"
    fi
    shot 04b-warning-stays
    dunstctl action 0 || true
    if wait_for 15 item_locked 0E1D2C3B-4A59-4867-9786-A5B4C3D2E1F0; then
        pass "the warning's default action locks the item"
    else
        fail "the item was not locked"
    fi
    if wait_for 15 panel_visible; then
        pass "the warning's default action shows the panel"
    else
        fail "the warning's default action did not show the panel"
    fi
    if wait_for 15 displayed 0; then
        pass "the warning of the kept item leaves the screen"
    else
        fail "the warning of the kept item stays on the screen"
    fi
    shot 05-after-warning "$(panel_window)"
else
    fail "no warning was shown"
fi
click_icon
wait_for 15 panel_hidden || true

log "hot key with files on the clipboard"
echo one >"$work/files/hotkey one.txt"
echo two >"$work/files/hotkey-two.txt"
printf 'file://%s\r\nfile://%s\r\n' "$work/files/hotkey%20one.txt" "$work/files/hotkey-two.txt" |
    xclip -selection clipboard -t text/uri-list -i
clipboard_has_files() { xclip -o -selection clipboard -t TARGETS | grep -q text/uri-list; }
wait_for 15 clipboard_has_files || fail "xclip did not take the clipboard"
xdotool key super+shift+y
if wait_for 15 state_has "hotkey one.txt" && wait_for 15 state_has "hotkey-two.txt"; then
    pass "the hot key adds the files on the clipboard"
else
    fail "the hot key did not add the clipboard's files"
fi
if wait_for 15 panel_visible; then
    pass "the hot key shows the panel"
else
    fail "the hot key did not show the panel"
fi
shot 06-hotkey "$(panel_window)"

log "preferences from the tray menu"
# Keys for the menu once it is painted: by then it has taken the keyboard, which it does as it
# is shown.
open_menu() {
    xdotool mousemove "$icon_x" "$icon_y" click 3
    wait_for 15 menu_window && last_look="" && wait_for 15 painted "$(menu_window)"
}
open_menu || fail "the tray menu did not open"
xdotool key Down Down Return
if wait_for 15 xdotool search --onlyvisible --name '^Ephemora Preferences$'; then
    prefs="$(xdotool search --onlyvisible --name '^Ephemora Preferences$' | head -1)"
    if [[ "$(xdotool getwindowgeometry "$prefs")" == *"Geometry: 620x620"* ]]; then
        pass "Preferences opens the 620×620 preferences window"
    else
        fail "the preferences window is not 620×620"
    fi
    shot 07-preferences "$prefs"
    prefs_x=$(xwininfo -id "$prefs" | awk '/Absolute upper-left X/ {print $4}')
    prefs_y=$(xwininfo -id "$prefs" | awk '/Absolute upper-left Y/ {print $4}')
else
    fail "Preferences did not open its window"
fi

log "second launch with paths"
echo three >"$work/files/second.txt"
mkdir -p "$work/files/sub"
start_ns=$(date +%s%N)
if (cd "$work/files/sub" && timeout 30 "$program" ../second.txt) >"$out/second.log" 2>&1; then
    elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
    pass "a second launch with paths exits 0 ($elapsed_ms ms)"
else
    fail "the second launch failed: $(cat "$out/second.log")"
fi
# "Pause all countdowns" in the General tab, then SIGTERM as soon as the switch shows the click:
# within the save delays of both the state and the settings, so only the termination sequence
# can write them. Sent before the click is seen, SIGTERM could come first and the click never.
if [[ -n "${prefs_x:-}" ]]; then
    switch=48x28+530+151
    before="$(pixels "$prefs" "$switch")"
    xdotool mousemove $((prefs_x + 554)) $((prefs_y + 165)) click 1
    wait_for 15 pixels_changed "$prefs" "$switch" "${before%% *}" ||
        fail "the Pause switch did not change"
fi
# A slow machine may let a save delay run out first; then that check shows less.
saved_early=()
if grep -q '"pauseAllCountdowns": true' "$data/settings.json"; then
    saved_early+=(settings)
fi
if state_has "$work/files/second.txt"; then
    saved_early+=(state)
fi
kill -TERM "$app"
if ((${#saved_early[@]})); then
    echo "note: saved before SIGTERM came, so not by the termination sequence: ${saved_early[*]}"
fi
if wait_for 30 exited "$app"; then
    pass "SIGTERM ends the program"
else
    fail "the program ignored SIGTERM"
    kill -KILL "$app" || true
fi
wait "$app" 2>/dev/null || true
if state_has "$work/files/second.txt"; then
    pass "the path of the second launch is on disk after SIGTERM"
else
    fail "the second launch's path was not written before the end"
fi

if grep -q '"pauseAllCountdowns": true' "$data/settings.json"; then
    pass "the settings change made just before SIGTERM is on disk"
else
    fail "the settings change made just before SIGTERM was lost"
fi

log "no instance left: a launch without a running one starts it"
start_program
if wait_for 30 tray_icon; then
    pass "the program starts again"
    if timeout 30 "$program"; then
        pass "a second launch without paths exits 0"
    else
        fail "a second launch without paths failed"
    fi
    if wait_for 15 panel_visible; then
        pass "a second launch without paths shows the panel"
    else
        fail "a second launch without paths did not show the panel"
    fi
    shot 08-activate "$(panel_window)"
else
    fail "the program did not start again"
fi

log "the tray menu"
open_menu || fail "the tray menu did not open"
shot 09-menu
# Up from no selection picks the last entry: Quit.
xdotool key Up Return
if wait_for 30 exited "$app"; then
    status=0
    wait "$app" || status=$?
    if ((status == 0)); then
        pass "Quit in the tray menu ends the program"
    else
        fail "Quit ended the program with status $status"
    fi
else
    fail "Quit in the tray menu did not end the program"
    kill -INT "$app" 2>/dev/null || true
fi

log "StatusNotifierItem host: a watcher of our own on the bus"
build_sni_watcher "$work/tools/sni-watcher"
"$work/tools/sni-watcher" >"$out/sni-items.log" 2>"$out/sni-watcher.log" &
pids+=($!)
wait_for 30 name_has_owner org.kde.StatusNotifierWatcher || fail "the watcher did not start"
# The watcher prints a line for each item that registers; an item of another process than
# the one named $1 (none: any).
item_registered() { grep -q -v -F -e "${1:-no item yet}" "$out/sni-items.log"; }
start_ms=$(($(date +%s%N) / 1000000))
start_program
if wait_for 30 item_registered; then
    read -r registered_ms item_service item_path <"$out/sni-items.log"
    pass "the icon registers as a StatusNotifierItem ($((registered_ms - start_ms)) ms after the start)"
    activate_item() {
        dbus-send --session --print-reply --dest="$item_service" "$item_path" \
            org.kde.StatusNotifierItem.Activate int32:1200 int32:10 >/dev/null
    }
    tooltip="$(dbus-send --session --print-reply --dest="$item_service" "$item_path" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip)"
    # Its title is the program's name, followed by what is on a countdown when there is any.
    if [[ "$tooltip" == *'string "Ephemora'* ]]; then
        pass "the item's tooltip starts with Ephemora"
    else
        fail "the item's tooltip: $tooltip"
    fi
    xdotool mousemove 1200 10
    activate_item
    if wait_for 15 panel_visible; then
        pass "Activate on the item opens the panel"
    else
        fail "Activate on the item did not open the panel"
    fi
    shot 10-sni-panel "$(panel_window)"
    activate_item
    if wait_for 15 panel_hidden; then
        pass "a second Activate closes the panel"
    else
        fail "a second Activate left the panel open"
    fi
else
    fail "no StatusNotifierItem registered"
fi
kill -INT "$app" 2>/dev/null || true
if wait_for 30 exited "$app"; then
    pass "SIGINT ends the program"
else
    fail "SIGINT ignored"
fi

log "the end of the X11 session: the X server goes away"
start_program
if wait_for 30 item_registered "${item_service:-}"; then
    echo last >"$work/files/last.txt"
    timeout 30 "$program" "$work/files/last.txt" || fail "the last second launch failed"
    kill -TERM "$xvfb_pid"
    if wait_for 30 exited "$app"; then
        pass "the program ends with the X server"
    else
        fail "the program outlived the X server"
        kill -KILL "$app" 2>/dev/null || true
    fi
    if state_has "$work/files/last.txt"; then
        pass "a change just before the X server went is on disk"
    else
        fail "a change just before the X server went was lost"
    fi
else
    fail "the program did not register with the watcher again"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all desktop checks passed"
