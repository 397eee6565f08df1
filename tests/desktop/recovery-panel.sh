#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Recovery view and the Undo bar used as a person would, in an X11 session of its own
# (Xvfb, openbox, tint2, dunst) on a private bus: files that expired into the Recovery folder are
# restored with a click in the panel and from the keyboard (reached through the tray menu's
# Recovery… entry), Remove from list is undone from the Undo bar, and the view is shown in
# Italian on the dark theme, with a long list and empty.
#
#   tests/desktop/recovery-panel.sh [BUILD_DIR]
#
# Screenshots and logs stay in $EPHEMORA_DESKTOP_OUT (default: a new temporary folder).
# "check && pass ... || fail ...": pass only prints, so fail runs exactly when the check fails.
# shellcheck disable=SC2015
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session recovery "${1:-}" Xvfb openbox tint2 dunst xdotool xprop xwininfo import identify \
    python3

# The rows write the home folder "~".
export HOME="$work/home"
mkdir -p "$HOME"
start_x11 "$out"
start_dunst "$out" || { echo "FAIL: dunst did not start"; exit 1; }
start_tint2 "$out"

# A data folder whose Recovery folder holds $2 records (the first ones named below, then
# numbered), deleted one after the other from folders of the home folder, and whose list holds
# three items; settings "$3" (theme, retention) over the defaults.
prepare() {
    export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config"
    mkdir -p "$XDG_DATA_HOME/Ephemora/Recovery" "$XDG_CONFIG_HOME"
    chmod 700 "$XDG_DATA_HOME/Ephemora"
    python3 - "$XDG_DATA_HOME/Ephemora" "$HOME" "$2" "${3:-}" <<'PY'
import datetime, json, os, sys, uuid
data, home, count, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
iso = lambda t: t.strftime('%Y-%m-%dT%H:%M:%SZ')
names = ['quarterly-report.pdf', 'holiday photos', 'notes.txt', 'invoice-march.pdf',
         'draft.odt', 'screenshot.png', 'build.log', 'archive.zip', 'song.ogg', 'slides.odp']
folders = ['Documents', 'Pictures/2026', '', 'Downloads/invoices/2026', 'Documents/Writing',
           'Desktop']
records = []
for i in range(count):
    name = names[i] if i < len(names) else 'file-%d.txt' % i
    kept = os.path.join(data, 'Recovery', name)
    if name == 'holiday photos':
        os.makedirs(kept)
        open(os.path.join(kept, 'beach.jpg'), 'w').write('jpg')
    else:
        open(kept, 'w').write('content %d\n' % i)
    deleted = now - datetime.timedelta(minutes=7 + 95 * i)
    origin = os.path.join(home, folders[i % len(folders)], name).replace('//', '/')
    records.append({'deletedAt': iso(deleted), 'displayName': name,
                    'id': str(uuid.uuid4()).upper(), 'originalPath': origin,
                    'purgeAfter': iso(deleted + datetime.timedelta(hours=24)),
                    'recoveryPath': kept})
json.dump(records, open(os.path.join(data, 'recovery.json'), 'w'), indent=2)
items = []
for i, name in enumerate(['report.pdf', 'todo.txt', 'photo.png']):
    path = os.path.join(home, name)
    open(path, 'w').write('x')
    items.append({'addedAt': iso(now), 'displayName': name,
                  'expiresAt': iso(now + datetime.timedelta(minutes=90 + 60 * i)),
                  'fiveMinuteWarningSent': False, 'id': str(uuid.uuid4()).upper(),
                  'locked': False, 'path': path})
json.dump(items, open(os.path.join(data, 'state.json'), 'w'), indent=2)
if extra:
    # Whole settings: the program reads the file strictly.
    settings = {'autoCleanFolders': [], 'defaultExpirationMinutes': 120,
                'enableExpiryNotifications': True, 'fileTypeRules': [], 'keepPanelOpen': True,
                'notifyBeforeMinutes': 5, 'pauseAllCountdowns': False,
                'recoveryRetentionHours': 24, 'theme': 'system', 'useRecoveryWindow': True,
                'useTrash': True}
    settings.update(json.loads(extra))
    json.dump(settings, open(os.path.join(data, 'settings.json'), 'w'), indent=2)
PY
}
record_listed() { grep -q -- "\"displayName\": \"$1\"" "$XDG_DATA_HOME/Ephemora/recovery.json"; }
item_listed() { grep -q -- "\"displayName\": \"$1\"" "$XDG_DATA_HOME/Ephemora/state.json"; }

# Clicks at x,y of the panel once it holds still (a click during a redraw may land on a row
# that is moving).
click_panel() {
    last_look=""
    wait_for 10 painted "$panel" || true
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    xdotool mousemove 10 790 # away again: no hover look in the pictures
}
# The panel, under the tray icon.
open_panel() {
    wait_for 15 tray_icon || return 1
    wait_for 15 splash_gone || true
    icon="$(tray_icon)"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    icon_x=$((X + WIDTH / 2))
    icon_y=$((Y + HEIGHT / 2))
    xdotool mousemove "$icon_x" "$icon_y" click 1
    wait_for 10 panel_visible || return 1
    panel="$(panel_window)"
}
page_changed() { pixels_changed "$panel" "" "$1"; }

# Where the panel's controls are: the header's Recovery button, the first Recovery row's
# Restore button (one line of caption above the list), the first item's Remove button, the Undo
# bar's button.
recovery_button=(264 42)
first_restore=(290 173)
first_remove=(338 226)
undo_button=(368 513)

log "restore with a click"
prepare english 3 '{"theme": "light"}'
start_program
if open_panel; then
    pass "the panel opens under the tray icon"
    last_look=""
    wait_for 10 painted "$panel" || true
    before="$(pixels "$panel")"
    click_panel "${recovery_button[@]}"
    wait_for 10 page_changed "${before%% *}" &&
        pass "the header's Recovery button shows the Recovery view" ||
        fail "the Recovery button changed nothing"
    shot 30-recovery-en-light "$panel"
    # The newest record is the first row: quarterly-report.pdf, from ~/Documents, which is gone.
    click_panel "${first_restore[@]}"
    if wait_for 10 test -f "$HOME/Documents/quarterly-report.pdf" &&
        wait_for 10 not record_listed quarterly-report.pdf; then
        pass "Restore puts the file back where it came from, its folder made again"
    else
        fail "Restore did not bring quarterly-report.pdf back"
    fi
    item_listed report.pdf && ! item_listed quarterly-report.pdf &&
        pass "the restored file is not on a countdown again" ||
        fail "the restored file went on the list"
    shot 31-restored "$panel"

    log "the tray menu's Recovery… and the keyboard"
    xdotool key --clearmodifiers Escape
    wait_for 10 not panel_visible || fail "Escape left the panel open"
    xdotool mousemove "$icon_x" "$icon_y" click 3
    if wait_for 15 menu_window; then
        last_look=""
        wait_for 10 painted "$(menu_window)" || true
        # Up from no selection picks the last entry, Quit; then Pause countdowns; then
        # Recovery….
        xdotool key --clearmodifiers Up Up Up Return
        if wait_for 10 panel_visible; then
            panel="$(panel_window)"
            pass "Recovery… in the tray menu opens the panel"
            # The Recovery view's list has the focus: Enter restores its first row.
            last_look=""
            wait_for 10 painted "$panel" || true
            xdotool key --clearmodifiers Return
            wait_for 10 test -f "$HOME/Pictures/2026/holiday photos/beach.jpg" &&
                wait_for 10 not record_listed "holiday photos" &&
                pass "on the Recovery view, Enter restores a folder with its contents" ||
                fail "Enter did not restore the folder"
        else
            fail "Recovery… did not open the panel"
        fi
    else
        fail "the tray menu did not open"
    fi

    log "the Undo bar"
    xdotool key --clearmodifiers alt+Left
    last_look=""
    wait_for 10 painted "$panel" || true
    click_panel "${first_remove[@]}"
    if wait_for 10 not item_listed report.pdf; then
        pass "Remove from list takes the item off the list"
        shot 32-undo-bar "$panel"
        click_panel "${undo_button[@]}"
        wait_for 10 item_listed report.pdf &&
            pass "Undo in the bar puts the item back" ||
            fail "Undo did not put the item back"
    else
        fail "Remove from list did nothing"
    fi
else
    fail "the panel did not open"
fi
stop_program

log "in Italian, dark, with a long list, and empty"
prepare italian 14 '{"theme": "dark", "recoveryRetentionHours": 48}'
export LANGUAGE=it LANG=it_IT.UTF-8
start_program
if open_panel; then
    click_panel "${recovery_button[@]}"
    # The whole list goes back at once; the Italian caption takes two lines.
    wait_for 10 grep -q '"displayName"' "$XDG_DATA_HOME/Ephemora/recovery.json" || true
    shot 33-recovery-it-dark "$panel"
    xdotool key --clearmodifiers End
    shot 34-recovery-long-list-end "$panel"
    # Restore All ("Ripristina tutto"), beside the count.
    click_panel 180 127
    wait_for 15 not grep -q '"displayName"' "$XDG_DATA_HOME/Ephemora/recovery.json" &&
        pass "Restore All empties the Recovery folder" ||
        fail "Restore All left records: $(grep -c displayName "$XDG_DATA_HOME/Ephemora/recovery.json")"
    restored=$(find "$HOME" -path "$HOME/Documents/*" -o -path "$HOME/Desktop/*" | wc -l)
    ((restored > 0)) && pass "the files are back in their folders" ||
        fail "nothing came back into the home folder"
    shot 35-recovery-empty-it "$panel"
else
    fail "the Italian panel did not open"
fi
stop_program
unset LANGUAGE

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all Recovery checks passed"
