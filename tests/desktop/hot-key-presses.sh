#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every press of the X11 hot key counts, also when the panel comes up and takes the focus
# before the keys are let go: six presses in a row with another program's window active, and,
# where Thunar is installed, presses that alternate between that window and Thunar. Xvfb,
# openbox and tint2 on a private session bus; the program goes into a temporary prefix.
#
#   tests/desktop/hot-key-presses.sh [BUILD_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session hotkey "${1:-}" Xvfb openbox tint2 xdotool xclip xmessage xprop xwininfo import \
    identify python3
start_x11 "$out"
start_tint2 "$out"
wait_for 60 tray_running || {
    fail "tint2 did not take the tray"
    exit 1
}

lists_path() {
    python3 - "$XDG_DATA_HOME/Ephemora/state.json" "$1" <<'PY'
import json, sys
try:
    items = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(1)
sys.exit(0 if any(i["path"] == sys.argv[2] for i in items) else 1)
PY
}

start_program
wait_for 30 program_up || {
    fail "the program did not start"
    exit 1
}
wait_for 30 tray_icon || fail "no tray icon"
wait_for 15 splash_gone || true

# Another program's window, active at each press: the key then reads the clipboard.
xmessage -name other -geometry 400x120+100+400 "Not a file manager" &
pids+=($!)
wait_for 15 xdotool search --onlyvisible --name '^other$|xmessage' || fail "xmessage did not open"
other="$(xdotool search --onlyvisible --class xmessage | head -1)"

clipboard_holds() { xclip -o -selection clipboard -t text/uri-list 2>/dev/null | grep -qF "$1"; }

# One press with the window $1 active: held until the panel is up, as a person holds the keys
# while it opens. Prints 1 when the file $2 was added, else 0.
press_from() {
    local window="$1" file="$2"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    wait_for 10 focused "$window" || true
    xdotool keydown super+shift+y
    wait_for 10 panel_visible || true
    xdotool keyup super+shift+y
    if wait_for 10 lists_path "$file"; then
        printf 1
    else
        printf 0
    fi
}

log "six presses with another program's window active"
seen=""
for press in 1 2 3 4 5 6; do
    file="$work/files/press $press.txt"
    echo "$press" >"$file"
    printf 'file://%s\r\n' "${file// /%20}" | xclip -selection clipboard -t text/uri-list -i
    wait_for 10 clipboard_holds "press%20$press.txt" || fail "xclip did not take the clipboard"
    seen+="$(press_from "$other" "$file")"
done
if [[ "$seen" == 111111 ]]; then
    pass "every one of six presses added its file ($seen)"
else
    fail "six presses added files as $seen, not 111111"
fi
shot 01-six-presses "$(panel_window || echo root)"

if command -v thunar >/dev/null; then
    log "presses alternating between that window and Thunar"
    mkdir -p "$XDG_CONFIG_HOME/xfce4"
    seen=""
    for round in 1 2 3; do
        file="$work/files/other $round.txt"
        echo "$round" >"$file"
        printf 'file://%s\r\n' "${file// /%20}" | xclip -selection clipboard -t text/uri-list -i
        wait_for 10 clipboard_holds "other%20$round.txt" || fail "xclip did not take the clipboard"
        seen+="X$(press_from "$other" "$file") "

        folder="$work/files/thunar $round"
        mkdir -p "$folder"
        echo "$round" >"$folder/selected $round.txt"
        thunar "$folder" >>"$out/thunar.log" 2>&1 &
        pids+=($!)
        thunar_window() { xdotool search --onlyvisible --name "^thunar $round" | head -1; }
        if ! wait_for 30 thunar_window; then
            fail "Thunar did not open $folder"
            break
        fi
        window="$(thunar_window)"
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        wait_for 10 focused "$window" || true
        xdotool key --clearmodifiers ctrl+a
        seen+="T$(press_from "$window" "$folder/selected $round.txt") "
        shot "02-thunar-$round" "$(panel_window || echo root)"
        xdotool windowclose "$window" 2>/dev/null || xdotool windowkill "$window" 2>/dev/null || true
    done
    if [[ "$seen" == "X1 T1 X1 T1 X1 T1 " ]]; then
        pass "presses alternating between windows all added their files (${seen% })"
    else
        fail "alternating presses added files as ${seen% }, not X1 T1 X1 T1 X1 T1"
    fi
else
    echo "SKIP: Thunar is not installed: the alternating presses are left out"
fi

stop_program
if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all hot key checks passed"
