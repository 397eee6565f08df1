#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program used as a new user would, in an X11 session of its own (Xvfb, openbox,
# tint2, dunst) on a private bus: without any tray (the panel as a window with its menu, closed
# and found again), with the keyboard alone (focus, rows, Escape, Ctrl+, and Ctrl+Q), and in
# Italian (the file dialog's words).
#
#   tests/desktop/keyboard-and-language.sh [BUILD_DIR]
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

for tool in Xvfb openbox tint2 dunst dunstctl xdotool xprop import compare convert python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d /tmp/ephemora-keyboard.XXXXXX)"
out="${EPHEMORA_DESKTOP_OUT:-$work/out}"
mkdir -p "$out" "$work/prefix" "$work/runtime" "$work/files" "$work/bin"
chmod 700 "$work/runtime"
pids=()
failures=0
tint2=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work/prefix"
    echo "screenshots and logs: $out"
}
trap cleanup EXIT

log() { printf '== %s\n' "$*"; }
source "$here/session.sh"
shot() { import -window root "$out/$1.png" 2>/dev/null || true; }

cmake --install "$build_dir" --prefix "$work/prefix" >"$out/install.log"
program="$work/prefix/bin/ephemora"
[[ -x "$program" ]] || { echo "FAIL: no installed program"; exit 1; }

# "Open data folder" without a file manager service ends in xdg-open: ours says what it got.
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened.log"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
start_x11 "$out"
start_dunst "$out" || { echo "FAIL: dunst did not start"; exit 1; }

# Each case has a data folder and settings of its own.
fresh_home() {
    export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config"
    mkdir -p "$XDG_DATA_HOME/Ephemora" "$XDG_CONFIG_HOME"
    chmod 700 "$XDG_DATA_HOME/Ephemora"
}
start_program() {
    (cd "$work/files" && exec "$program" "$@") >>"$out/ephemora.log" 2>&1 &
    app=$!
    pids+=("$app")
}
program_ended() { ! kill -0 "$app" 2>/dev/null; }
stop_program() {
    kill -TERM "$app" 2>/dev/null || true
    wait_for 10 program_ended || kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
panel_visible() { panel_window >/dev/null; }
panel_hidden() { ! panel_visible; }
notices() { dunstctl count displayed; }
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
# The panel's window as an image, cropped to x,y,w,h of the panel.
panel_crop() { import -window "$(panel_window)" -crop "$3x$4+$1+$2" "$out/$5.png" 2>/dev/null; }
differs() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" =~ ^[0-9]+$ ]] &&
    (($(compare -metric AE "$1" "$2" null: 2>&1 || true) > 20)); }

echo one >"$work/files/report.pdf"
echo two >"$work/files/notes.txt"
echo three >"$work/files/photo.png"

log "no tray at all: the panel is a window with the status menu's entries"
fresh_home no-tray
start_program
if wait_for 15 panel_visible; then
    panel="$(panel_window)"
    pass "without any tray the panel opens as a window"
    xdotool windowactivate --sync "$panel" 2>/dev/null || true
    sleep 0.5
    # Qt focuses the window's first control, the Recovery button; Tab goes on to the gear and
    # the menu button.
    xdotool key --clearmodifiers Tab Tab space
    if wait_for 5 menu_visible; then
        pass "the header's menu button opens from the keyboard"
        sleep 0.5
        shot 20-window-menu
    else
        fail "the header's menu did not open"
    fi
    # Down to "Open data folder": Preferences, Add File Manager Selection, Open data folder.
    xdotool key --clearmodifiers Down Down Down Return
    if wait_for 5 test -s "$work/opened.log"; then
        opened="$(head -1 "$work/opened.log")"
        [[ "$opened" == "file://$XDG_DATA_HOME/Ephemora" || "$opened" == "$XDG_DATA_HOME/Ephemora" ]] &&
            pass "Open data folder opens the data folder itself" ||
            fail "Open data folder opened $opened"
    else
        fail "Open data folder opened nothing"
    fi
    dunstctl close-all
    xdotool windowactivate --sync "$panel" key --clearmodifiers alt+F4 || true
    if wait_for 5 panel_hidden && kill -0 "$app"; then
        pass "closing the window keeps the program running"
    else
        fail "closing the window did not leave the program running"
    fi
    one_displayed() { [[ "$(dunstctl count displayed)" == 1 ]]; }
    if wait_for 5 one_displayed; then
        pass "closing it says once how to get it back"
        shot 21-background-notice
    else
        fail "no notice after closing the window"
    fi
    dunstctl close-all
    timeout 10 "$program" && wait_for 5 panel_visible &&
        pass "launching Ephemora again opens the window" ||
        fail "launching again did not open the window"
    xdotool windowactivate --sync "$(panel_window)" key --clearmodifiers alt+F4 || true
    wait_for 5 panel_hidden || true
    sleep 1
    [[ "$(notices)" == 0 ]] && pass "the notice comes only once" ||
        fail "the notice came again"
    timeout 10 "$program" && wait_for 5 panel_visible || true
    xdotool windowactivate --sync "$(panel_window)" 2>/dev/null || true
    sleep 0.3
    # The focus is where it was left: on the menu button.
    xdotool key --clearmodifiers space
    wait_for 5 menu_visible || true
    # Up from no selection picks the last entry: Quit.
    xdotool key --clearmodifiers Up Return
    if wait_for 10 program_ended; then
        pass "Quit in the window's menu ends the program"
    else
        fail "Quit in the window's menu did not end the program"
    fi
else
    fail "without any tray nothing opened"
fi
stop_program

log "keyboard alone, with a tray"
fresh_home keyboard
# Kept open: Escape still closes it.
cat >"$XDG_DATA_HOME/Ephemora/settings.json" <<'JSON'
{"keepPanelOpen": true}
JSON
start_tint2 "$out"
start_program "$work/files/report.pdf" "$work/files/notes.txt" "$work/files/photo.png"
if wait_for 15 tray_icon; then
    icon="$(tray_icon)"
    sleep 2 # the splash card fades out
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    if wait_for 5 panel_visible; then
        panel="$(panel_window)"
        xdotool mousemove 10 790 # the pointer away: no hover look
        sleep 0.5
        panel_crop 320 18 96 48 header-before
        xdotool key --clearmodifiers Tab
        sleep 0.3
        panel_crop 320 18 96 48 header-after
        differs "$out/header-before.png" "$out/header-after.png" &&
            pass "Tab shows where the focus is (the header button draws its ring)" ||
            fail "nothing shows the focus after Tab"
        shot 22-focus-header
        # On from the gear: the menu button, the drop zone, the list; Down to the second row.
        xdotool key --clearmodifiers Tab Tab Tab Down
        sleep 0.3
        import -window "$panel" "$out/23-focus-row.png" 2>/dev/null || true
        shot 23-focus-row-screen
        # Enter opens the current item (xdg-open says which).
        : >"$work/opened.log"
        xdotool key --clearmodifiers Return
        wait_for 5 grep -q notes.txt "$work/opened.log" &&
            pass "arrows and Enter open the second row's file" ||
            fail "Enter on the second row opened: $(cat "$work/opened.log")"
        xdotool key --clearmodifiers Escape
        wait_for 5 panel_hidden && pass "Escape closes a panel that is kept open" ||
            fail "Escape left the panel open"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
        wait_for 5 panel_visible || true
        xdotool mousemove 10 790
        xdotool key --clearmodifiers ctrl+comma
        if wait_for 5 xdotool search --onlyvisible --name '^Preferences$'; then
            pass "Ctrl+, opens Preferences from the panel"
            prefs="$(xdotool search --onlyvisible --name '^Preferences$' | head -1)"
            xprop -id "$prefs" _MOTIF_WM_HINTS WM_NORMAL_HINTS >"$out/preferences-hints.txt"
            grep -q "program specified minimum size: 620 by 620" "$out/preferences-hints.txt" &&
                grep -q "program specified maximum size: 620 by 620" "$out/preferences-hints.txt" &&
                pass "Preferences is fixed in size, so nothing offers to maximize it" ||
                fail "Preferences can be resized: $(cat "$out/preferences-hints.txt")"
            xdotool windowactivate --sync "$prefs" key --clearmodifiers Escape
            wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Preferences$'" &&
                pass "Escape closes Preferences" || fail "Escape left Preferences open"
            xdotool windowactivate --sync "$panel" key --clearmodifiers ctrl+comma || true
            wait_for 5 xdotool search --onlyvisible --name '^Preferences$' || true
            prefs="$(xdotool search --onlyvisible --name '^Preferences$' | head -1 || true)"
            xdotool windowactivate --sync "$prefs" key --clearmodifiers ctrl+w
            wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Preferences$'" &&
                pass "Ctrl+W closes Preferences" || fail "Ctrl+W left Preferences open"
        else
            fail "Ctrl+, did not open Preferences"
        fi
        xprop -id "$panel" _NET_WM_ICON | grep -q "_NET_WM_ICON(CARDINAL)" &&
            pass "the panel's window has the program's icon" ||
            fail "the panel's window has no icon"
        if panel_hidden; then
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
            wait_for 5 panel_visible || true
        fi
        xdotool windowactivate --sync "$(panel_window)" 2>/dev/null || true
        xdotool key --clearmodifiers ctrl+q
        if wait_for 10 program_ended; then
            status=0
            wait "$app" || status=$?
            ((status == 0)) && pass "Ctrl+Q ends the program" ||
                fail "Ctrl+Q ended the program with status $status"
        else
            fail "Ctrl+Q did nothing"
        fi
    else
        fail "the panel did not open"
    fi
else
    fail "no tray icon"
fi
stop_program

log "in Italian"
fresh_home italian
# Italian from the desktop's languages alone.
export LANGUAGE=it LANG=it_IT.UTF-8
start_program
if wait_for 15 tray_icon; then
    sleep 2
    icon="$(tray_icon)"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    if wait_for 5 panel_visible; then
        xdotool mousemove 10 790
        # The drop zone from the keyboard (after the Recovery button, the gear and the menu
        # button): its menu, then "File…".
        xdotool windowactivate --sync "$(panel_window)" 2>/dev/null || true
        xdotool key --clearmodifiers Tab Tab Tab space
        sleep 0.5
        shot 25-italian-chooser
        xdotool key --clearmodifiers Down Return
        if wait_for 10 xdotool search --onlyvisible --name '^Aggiungi file$'; then
            pass "the file dialog is titled in Italian for what it does"
            sleep 1
            shot 26-italian-file-dialog
            dialog="$(xdotool search --onlyvisible --name '^Aggiungi file$' | head -1)"
            xprop -id "$dialog" _NET_WM_STATE | grep -q SKIP_TASKBAR &&
                pass "the panel's file dialog has no taskbar entry of its own" ||
                fail "the panel's file dialog shows in the taskbar"
            xdotool key --clearmodifiers Escape
        else
            fail "no Italian file dialog"
        fi
    else
        fail "the panel did not open"
    fi
else
    fail "no tray icon"
fi
stop_program
unset LANGUAGE LANG

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all keyboard and language checks passed"
