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
source "$here/session.sh"
begin_session keyboard "${1:-}" Xvfb openbox tint2 dunst dunstctl xdotool xprop import compare \
    convert python3

# "Open data folder" without a file manager service ends in xdg-open: ours says what it got.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened.log"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

start_x11 "$out"
start_dunst "$out" || { echo "FAIL: dunst did not start"; exit 1; }

displayed() { [[ "$(dunstctl count displayed)" == "$1" ]]; }
# The panel's window as an image, cropped to x,y,w,h of the panel.
panel_crop() { import -window "$(panel_window)" -crop "$3x$4+$1+$2" "$out/$5.png" 2>/dev/null; }
differs() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" =~ ^[0-9]+$ ]] &&
    (($(compare -metric AE "$1" "$2" null: 2>&1 || true) > 20)); }
# The panel's crop x,y,w,h ($1-$4) differs from the picture $5 by more than a few pixels.
panel_crop_differs() { panel_crop "$1" "$2" "$3" "$4" "$5-now" && differs "$out/$5.png" "$out/$5-now.png"; }
# The panel, once it has the keyboard and holds still.
panel_ready() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    wait_for 5 focused "$1" || true
    last_look=""
    wait_for 5 painted "$1" || true
}

echo one >"$work/files/report.pdf"
echo two >"$work/files/notes.txt"
echo three >"$work/files/photo.png"

log "no tray at all: the panel is a window with the status menu's entries"
fresh_home no-tray
start_program
if wait_for 15 panel_visible; then
    panel="$(panel_window)"
    pass "without any tray the panel opens as a window"
    panel_ready "$panel"
    # Qt focuses the window's first control, the Recovery button; Tab goes on to the gear and
    # the menu button.
    xdotool key --clearmodifiers Tab Tab space
    if wait_for 5 menu_visible; then
        pass "the header's menu button opens from the keyboard"
        shot 20-window-menu "$(menu_window || true)"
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
    if wait_for 5 displayed 1; then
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
    never_within 3 not displayed 0 && pass "the notice comes only once" ||
        fail "the notice came again"
    timeout 10 "$program" && wait_for 5 panel_visible || true
    panel_ready "$(panel_window)"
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
    wait_for 15 splash_gone || fail "the launch card stayed on screen"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    if wait_for 5 panel_visible; then
        panel="$(panel_window)"
        xdotool mousemove 10 790 # the pointer away: no hover look
        panel_ready "$panel"
        panel_crop 320 18 96 48 header-before
        xdotool key --clearmodifiers Tab
        wait_for 5 panel_crop_differs 320 18 96 48 header-before &&
            pass "Tab shows where the focus is (the header button draws its ring)" ||
            fail "nothing shows the focus after Tab"
        shot 22-focus-header
        # On from the gear: the menu button, the drop zone, the list; Down to the second row.
        xdotool key --clearmodifiers Tab Tab Tab Down
        picture "$out/23-focus-row.png" "$panel"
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
        if wait_for 5 xdotool search --onlyvisible --name '^Ephemora Preferences$'; then
            pass "Ctrl+, opens Preferences from the panel"
            prefs="$(xdotool search --onlyvisible --name '^Ephemora Preferences$' | head -1)"
            xprop -id "$prefs" _MOTIF_WM_HINTS WM_NORMAL_HINTS >"$out/preferences-hints.txt"
            grep -q "program specified minimum size: 620 by 620" "$out/preferences-hints.txt" &&
                grep -q "program specified maximum size: 620 by 620" "$out/preferences-hints.txt" &&
                pass "Preferences is fixed in size, so nothing offers to maximize it" ||
                fail "Preferences can be resized: $(cat "$out/preferences-hints.txt")"
            xdotool windowactivate --sync "$prefs" key --clearmodifiers Escape
            wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Ephemora Preferences$'" &&
                pass "Escape closes Preferences" || fail "Escape left Preferences open"
            xdotool windowactivate --sync "$panel" key --clearmodifiers ctrl+comma || true
            wait_for 5 xdotool search --onlyvisible --name '^Ephemora Preferences$' || true
            prefs="$(xdotool search --onlyvisible --name '^Ephemora Preferences$' | head -1 || true)"
            xdotool windowactivate --sync "$prefs" key --clearmodifiers ctrl+w
            wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Ephemora Preferences$'" &&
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
    wait_for 15 splash_gone || fail "the launch card stayed on screen"
    icon="$(tray_icon)"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    if wait_for 5 panel_visible; then
        xdotool mousemove 10 790
        # The drop zone from the keyboard (after the Recovery button, the gear and the menu
        # button): its menu, then "File…".
        panel_ready "$(panel_window)"
        xdotool key --clearmodifiers Tab Tab Tab space
        wait_for 5 menu_visible || true
        shot 25-italian-chooser
        xdotool key --clearmodifiers Down Return
        if wait_for 10 xdotool search --onlyvisible --name '^Aggiungi file$'; then
            pass "the file dialog is titled in Italian for what it does"
            dialog="$(xdotool search --onlyvisible --name '^Aggiungi file$' | head -1)"
            shot 26-italian-file-dialog "$dialog"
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
