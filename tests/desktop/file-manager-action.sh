#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the installed file-manager actions and of D-Bus activation, in an X11
# session of its own (Xvfb, openbox, tint2) on a private session bus. The program is installed
# into a temporary prefix; nothing on the machine changes.
#
#   tests/desktop/file-manager-action.sh [BUILD_DIR]
#
# With EPHEMORA_PANEL_SHOT=FILE.png it also saves a picture of the panel with the added items.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
# D-Bus activation below starts the installed program.
bus_finds_program=1
begin_session fm "${1:-}" Xvfb openbox tint2 xdotool xprop xwininfo import identify gdbus \
    dbus-send python3
export PATH="$prefix/bin:$PATH"
start_x11 "$out"
# The activated program inherits the bus's environment, not ours.
dbus-update-activation-environment DISPLAY XDG_DATA_HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR \
    QT_QPA_PLATFORM LANG ASAN_OPTIONS PATH 2>/dev/null || true
start_tint2 "$out"
# The tray first: a program that finds none within its short wait opens its panel as a window,
# and the click on the icon below would close it instead of opening it.
wait_for 60 tray_running || {
    fail "tint2 did not take the tray"
    exit 1
}

state="$XDG_DATA_HOME/Ephemora/state.json"
# True when the item list holds exactly this path.
lists_path() {
    python3 - "$state" "$1" <<'PY'
import json, sys
try:
    items = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(1)
sys.exit(0 if any(i["path"] == sys.argv[2] for i in items) else 1)
PY
}
owner_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID io.github.ephemora.Ephemora |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}
# A path as a shell reads it back whole: in single quotes (Thunar, Dolphin and pcmanfm-qt quote
# %F so), or in double quotes with \ " $ ` escaped (Nemo's Quote=double).
single_quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
double_quoted() {
    local path="${1//\\/\\\\}"
    path="${path//\"/\\\"}"
    path="${path//\$/\\\$}"
    path="${path//\`/\\\`}"
    printf '"%s"' "$path"
}
# Runs a command line of a file-manager action on the given paths, as the file manager would:
# %F becomes the paths, each quoted by the function named first.
run_command() {
    local quote="$1" command="$2"; shift 2
    local quoted=""
    for path in "$@"; do quoted+=" $("$quote" "$path")"; done
    # Quoted, so that bash takes no & or \ in it for a pattern's replacement.
    local arguments="${quoted# }"
    (cd / && timeout 30 sh -c "${command//%F/"$arguments"}")
}
exec_line() { sed -n 's/^Exec=//p' "$1" | head -1; }

start_program
if ! wait_for 60 program_up; then
    fail "the program did not start: $(tail -n 5 "$out/ephemora.log")"
    exit 1
fi
if ! wait_for 60 tray_icon || ! wait_for 30 viewable "$(tray_icon)"; then
    fail "the program started but its tray icon did not show: $(tail -n 5 "$out/ephemora.log")"
    exit 1
fi

nemo_name=$'from "nemo" it\'s $HOME `x`\nline.txt'
echo one >"$work/files/$nemo_name"
mkdir -p "$work/files/a folder"
if run_command double_quoted "$(exec_line "$prefix/share/nemo/actions/ephemora.nemo_action")" \
    "$work/files/$nemo_name" "$work/files/a folder" >>"$out/actions.log" 2>&1 &&
    wait_for 15 lists_path "$work/files/$nemo_name" &&
    wait_for 15 lists_path "$work/files/a folder"; then
    pass "the Nemo action adds a file and a folder, quotes and a new line in a name"
else
    fail "the Nemo action did not add its selection"
fi

echo two >"$work/files/-from nautilus.txt"
echo new >"$work/files/new"
echo line >"$work/files/line.txt"
echo both >"$work/files/new"$'\n'"line.txt"
# As Nautilus sets them: the paths one a line (which a line break in a name splits), the URIs
# encoded.
if (cd / && NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$work/files/-from nautilus.txt"$'\n'"$work/files/new"$'\n'"line.txt"$'\n' \
    NAUTILUS_SCRIPT_SELECTED_URIS="file://${work// /%20}/files/-from%20nautilus.txt"$'\n'"file://${work// /%20}/files/new%0Aline.txt"$'\n' \
    timeout 30 "$prefix/share/ephemora/nautilus-script") >>"$out/actions.log" 2>&1 &&
    wait_for 15 lists_path "$work/files/-from nautilus.txt" &&
    wait_for 15 lists_path "$work/files/new"$'\n'"line.txt" &&
    ! lists_path "$work/files/new" && ! lists_path "$work/files/line.txt"; then
    pass "the Nautilus script adds its selection, a name with a line break as one file"
else
    fail "the Nautilus script did not add its selection as selected"
fi

dolphin_name=$'from "dolphin" it\'s\nline.txt'
echo three >"$work/files/$dolphin_name"
service_menu="$prefix/share/kio/servicemenus/io.github.ephemora.Ephemora.servicemenu.desktop"
# Dolphin refuses to run a service menu from a user's prefix unless it is executable.
if [[ -x "$service_menu" ]]; then
    pass "the Dolphin service menu is installed executable"
else
    fail "the Dolphin service menu is not executable: $(stat -c %A "$service_menu")"
fi
if run_command single_quoted "$(exec_line "$service_menu")" "$work/files/$dolphin_name" \
    >>"$out/actions.log" 2>&1 && wait_for 15 lists_path "$work/files/$dolphin_name"; then
    pass "the Dolphin service menu adds its selection, quotes and a new line in its name"
else
    fail "the Dolphin service menu did not add its selection"
fi

thunar_name=$'from "thunar" it\'s\nline.txt'
echo four >"$work/files/$thunar_name"
thunar_command="$(sed -n 's:.*<command>\(.*\)</command>.*:\1:p' "$prefix/share/ephemora/thunar-action.xml")"
if run_command single_quoted "$thunar_command" "$work/files/$thunar_name" >>"$out/actions.log" 2>&1 &&
    wait_for 15 lists_path "$work/files/$thunar_name"; then
    pass "the Thunar action's command adds its selection, quotes and a new line in its name"
else
    fail "the Thunar action's command did not add its selection"
fi

# Caja starts a script in the folder it shows, the selected names as its arguments.
mkdir -p "$work/files/caja folder"
caja_name=$'it\'s "from caja"\nand a new line.txt'
echo five >"$work/files/caja folder/$caja_name"
if (cd "$work/files/caja folder" && timeout 30 "$prefix/share/ephemora/caja-script" "$caja_name") \
    >>"$out/actions.log" 2>&1 && wait_for 15 lists_path "$work/files/caja folder/$caja_name"; then
    pass "the Caja script adds its selection, quotes and a new line in its name"
else
    fail "the Caja script did not add its selection"
fi

# pcmanfm-qt runs a file-manager action's Exec line through the shell, each path of %F quoted
# for it (seen with pcmanfm-qt 1.2).
libfm_action="$prefix/share/file-manager/actions/io.github.ephemora.Ephemora.desktop"
libfm_name=$'from "pcmanfm-qt" \'s\nline.txt'
echo six >"$work/files/$libfm_name"
if run_command single_quoted "$(exec_line "$libfm_action")" "$work/files/$libfm_name" \
    >>"$out/actions.log" 2>&1 && wait_for 15 lists_path "$work/files/$libfm_name"; then
    pass "the libfm file-manager action adds its selection, quotes and a new line in its name"
else
    fail "the libfm file-manager action did not add its selection"
fi

# The window class the desktop entry names.
icon="$(tray_icon)"
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
if wait_for 15 panel_window; then
    panel="$(panel_window)"
    wm_class="$(xprop -id "$panel" WM_CLASS)"
    wanted="$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/io.github.ephemora.Ephemora.desktop")"
    if [[ "$wm_class" == *"\"$wanted\""* ]]; then
        pass "StartupWMClass matches the window ($wm_class)"
    else
        fail "StartupWMClass=$wanted does not match $wm_class"
    fi
    if [[ -n "${EPHEMORA_PANEL_SHOT:-}" ]]; then
        picture "$EPHEMORA_PANEL_SHOT" "$panel"
        echo "panel picture: $EPHEMORA_PANEL_SHOT"
    fi
else
    fail "the panel did not open"
fi

kill -TERM "$app"
wait_for 30 program_ended || fail "the program ignored SIGTERM"
# Its name goes when the bus sees it go: a call before that would still be routed to it.
wait_for 30 not program_up || fail "the program's bus name outlived it"

# No instance: opening a file over D-Bus starts the program through the installed service.
echo five >"$work/files/activated.txt"
uri="file://$work/files/activated.txt"
if timeout 60 gdbus call --session --timeout 60 --dest io.github.ephemora.Ephemora \
    --object-path /io/github/ephemora/Ephemora --method org.freedesktop.Application.Open \
    "['$uri']" '{}' >>"$out/actions.log" 2>&1 &&
    wait_for 30 lists_path "$work/files/activated.txt"; then
    pass "D-Bus activation starts the program and opens the file"
else
    fail "D-Bus activation did not open the file"
fi
activated="$(owner_pid || true)"
if [[ -n "$activated" ]]; then
    kill -TERM "$activated"
    wait_for 30 exited "$activated" || fail "the activated program ignored SIGTERM"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all file-manager checks passed"
