#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures of the installed program in an X11 session of its own (Xvfb,
# openbox, tint2) on a private bus, and the same views on the dark theme beside them:
#
#   tests/desktop/readme-pictures.sh [BUILD_DIR]
#
# The README's pictures go to docs/ of the source tree; everything else, the dark ones included,
# stays in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder). Not a test: it checks only
# that each view came up.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session pictures "${1:-}" Xvfb openbox tint2 xdotool xwininfo import convert python3
docs="$source_dir/docs"

export HOME="$work/home"
mkdir -p "$HOME"
start_x11 "$out"

# A data folder with the items "$2" (name:minutes left[:locked|:folder], comma-separated) and
# whole settings with the theme $3 (the program refuses a settings file that lacks a key).
prepare() {
    export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config"
    mkdir -p "$XDG_DATA_HOME/Ephemora/Recovery" "$XDG_CONFIG_HOME"
    chmod 700 "$XDG_DATA_HOME/Ephemora"
    python3 - "$XDG_DATA_HOME/Ephemora" "$HOME" "$2" "$3" <<'PY'
import datetime, json, os, sys, uuid
data, home, listing, theme = sys.argv[1:5]
now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
iso = lambda t: t.strftime('%Y-%m-%dT%H:%M:%SZ')
items = []
for entry in listing.split(','):
    name, minutes, *kind = entry.split(':')
    path = os.path.join(home, name)
    if kind == ['folder']:
        os.makedirs(path, exist_ok=True)
    else:
        open(path, 'w').write('x')
    items.append({'addedAt': iso(now), 'displayName': name,
                  'expiresAt': iso(now + datetime.timedelta(minutes=int(minutes), seconds=50)),
                  'fiveMinuteWarningSent': False, 'id': str(uuid.uuid4()).upper(),
                  'locked': kind == ['locked'], 'path': path})
json.dump(items, open(os.path.join(data, 'state.json'), 'w'), indent=2)
records = []
for i, (name, folder) in enumerate([('quarterly-report.pdf', 'Documents'),
                                    ('holiday-photos.zip', 'Pictures/2026'),
                                    ('notes.txt', '')]):
    kept = os.path.join(data, 'Recovery', name)
    open(kept, 'w').write('content\n')
    deleted = now - datetime.timedelta(minutes=7 + 95 * i)
    records.append({'deletedAt': iso(deleted), 'displayName': name,
                    'id': str(uuid.uuid4()).upper(),
                    'originalPath': os.path.join(home, folder, name).replace('//', '/'),
                    'purgeAfter': iso(deleted + datetime.timedelta(hours=24)),
                    'recoveryPath': kept})
json.dump(records, open(os.path.join(data, 'recovery.json'), 'w'), indent=2)
settings = {'autoCleanFolders': [], 'defaultExpirationMinutes': 120,
            'enableExpiryNotifications': True, 'fileTypeRules': [], 'keepPanelOpen': True,
            'notifyBeforeMinutes': 5, 'pauseAllCountdowns': False, 'recoveryRetentionHours': 24,
            'theme': theme, 'useRecoveryWindow': True, 'useTrash': False}
json.dump(settings, open(os.path.join(data, 'settings.json'), 'w'), indent=2)
PY
}

# Window $1 as the picture $2, once it holds still, optimised where optipng is installed.
keep() {
    last_look=""
    wait_for 10 painted "$1" || true
    import -window "$1" "$2" 2>/dev/null
    if command -v optipng >/dev/null; then
        optipng -quiet -o5 -strip all "$2"
    fi
}
# The panel, under the tray icon, with the pointer away from it.
open_panel() {
    wait_for 15 tray_icon || return 1
    wait_for 15 splash_gone || true
    eval "$(xdotool getwindowgeometry --shell "$(tray_icon)")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    wait_for 10 panel_visible || return 1
    panel="$(panel_window)"
    xdotool mousemove 10 790
    last_look=""
    wait_for 10 painted "$panel" || true
}
# The pointer at x,y of the panel, and a click there with "click".
point() {
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    xdotool mousemove $((X + $1)) $((Y + $2)) ${3:+click 1}
}

list='debian-12.8.0-amd64-netinst.iso:4285,screenshot-2026-06-18-at-14.32.07.png:47'
list+=',meeting-notes.md:600:locked,build-output:500:folder,invoice-2026-06.pdf:43200'
start_tint2 "$out"
for theme in light dark; do
    log "the panel, $theme"
    prepare "$theme" "$list" "$theme"
    start_program
    if open_panel; then
        suffix=""
        [[ "$theme" == dark ]] && suffix="-dark"
        target() { if [[ "$theme" == light ]]; then echo "$docs/$1.png"; else echo "$out/$1-dark.png"; fi; }
        # The second row under the pointer shows its buttons; the others give the name the room.
        point 200 300
        keep "$panel" "$(target panel)"
        # From the header's first button: the gear, the menu, the drop zone, the list; Down to
        # the second row.
        xdotool mousemove 10 790
        xdotool windowactivate --sync "$panel" 2>/dev/null || true
        xdotool key --clearmodifiers Tab Tab Tab Tab Down
        keep "$panel" "$(target keyboard-focus)"
        point 264 42 click
        keep "$panel" "$(target recovery)"
        xdotool key --clearmodifiers alt+Left
        xdotool mousemove 10 790
        # Remove from list, on the first row under the pointer, then the pointer away.
        point 200 232
        keep "$panel" "$out/row-hovered$suffix.png"
        point 338 232 click
        xdotool mousemove 10 790
        wait_for 10 not grep -q debian-12 "$XDG_DATA_HOME/Ephemora/state.json" ||
            echo "Remove from list did nothing"
        keep "$panel" "$(target undo-bar)"
        # Preferences, whose "When time is up" choice shows the radio buttons.
        xdotool key --clearmodifiers ctrl+comma
        if wait_for 10 window_of_size 620x620; then
            keep "$(window_of_size 620x620)" "$out/preferences$suffix.png"
        fi
    else
        echo "the $theme panel did not open"
    fi
    stop_program
done
kill "$tint2"
wait_for 10 not tray_running || true

log "without a tray: the panel as a window with its menu"
prepare window "report.pdf:120,notes.txt:120" light
start_program
if wait_for 20 panel_visible; then
    panel="$(panel_window)"
    xdotool windowactivate --sync "$panel" 2>/dev/null || true
    last_look=""
    wait_for 10 painted "$panel" || true
    # The Recovery button has the focus first; Tab to the gear and the menu button.
    xdotool key --clearmodifiers Tab Tab space
    wait_for 5 menu_visible || echo "the header's menu did not open"
    # The window with openbox's frame, and the menu that lies over it.
    last_look=""
    wait_for 10 painted root || true
    # The frame is the client's parent, once openbox has reparented it; the menu is a window
    # of its own: the screen, cut to the frame.
    frame="$(xwininfo -tree -id "$panel" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
    geometry="$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')"
    import -window root -crop "$geometry" +repage "$docs/window-mode.png" 2>/dev/null
    command -v optipng >/dev/null && optipng -quiet -o5 -strip all "$docs/window-mode.png"
else
    echo "without a tray nothing opened"
fi
stop_program
echo "pictures: $docs/{panel,keyboard-focus,recovery,undo-bar,window-mode}.png and $out"
