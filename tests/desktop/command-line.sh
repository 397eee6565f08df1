#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the installed command line for scripts, in an X11 session of its own
# (Xvfb, openbox, tint2) on a private session bus: the options against the running program,
# whose panel shows what they did, then the same data folder without it; the installed bash
# completion and man page too. The program is installed into a temporary prefix.
#
#   tests/desktop/command-line.sh [BUILD_DIR]
#
# A picture of the panel after the command line's restore stays in $EPHEMORA_DESKTOP_OUT
# (default: a new temporary folder), with the logs.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/session.sh"
begin_session cli "${1:-}" Xvfb openbox tint2 xdotool xprop xwininfo import identify dbus-send \
    python3 man
export PATH="$prefix/bin:$PATH"
start_x11 "$out"
start_tint2 "$out"
wait_for 60 tray_running || {
    fail "tint2 did not take the tray"
    exit 1
}

# The value of key $2 of the item at path $1 in `ephemora --list --json`, or nothing.
listed() {
    ephemora --list --json | python3 -c '
import json, sys
for item in json.load(sys.stdin)["items"]:
    if item["path"] == sys.argv[1]:
        print(json.dumps(item[sys.argv[2]]))' "$1" "$2"
}
running() { [[ "$(ephemora --status --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["running"])')" == "$1" ]]; }

cd "$work/files"
start_program
if ! wait_for 60 program_up || ! wait_for 60 tray_icon; then
    fail "the program did not start: $(tail -n 5 "$out/ephemora.log")"
    exit 1
fi

echo "the report" >report.txt
if ephemora --add report.txt --for 2h && running True &&
    [[ "$(listed "$work/files/report.txt" locked)" == false ]]; then
    pass "--add puts a file on the running program's list"
else
    fail "--add did not reach the running program"
fi
if ephemora --lock report.txt && [[ "$(listed "$work/files/report.txt" locked)" == true ]] &&
    ephemora --unlock report.txt; then
    pass "--lock and --unlock change the listed item"
else
    fail "--lock or --unlock did not change the item"
fi
if ephemora --delete-now report.txt && [[ ! -e report.txt ]] &&
    [[ -z "$(listed "$work/files/report.txt" path)" ]]; then
    pass "--delete-now moves the file into the Recovery folder"
else
    fail "--delete-now did not dispose of the file"
fi
restored="$(ephemora --restore "$work/files/report.txt" || true)"
if [[ "$restored" == "$work/files/report.txt" && "$(cat report.txt 2>/dev/null)" == "the report" ]]; then
    pass "--restore brings the file back through the running program"
else
    fail "--restore said '$restored'"
fi
# Put on the list again, so that the panel has something to show.
ephemora --add report.txt --for 1d
ephemora
if wait_for 15 panel_window; then
    wait_for 15 splash_gone || true
    picture "$out/panel-after-restore.png" "$(panel_window)"
    pass "the panel opens with the item (picture: $out/panel-after-restore.png)"
else
    fail "the panel did not open"
fi

errors="$(ephemora --lock "$work/files/elsewhere.txt" 2>&1 >/dev/null)" && status=0 || status=$?
if ((status == 1)) && [[ "$errors" == *"elsewhere.txt"*"is not on the list"* ]]; then
    pass "a path that is not listed is named, with exit status 1"
else
    fail "an unlisted path gave status $status: $errors"
fi
ephemora --retime soon report.txt 2>/dev/null && status=0 || status=$?
if ((status == 2)); then
    pass "a bad duration is a usage error"
else
    fail "a bad duration gave status $status"
fi

kill -TERM "$app"
wait_for 30 program_ended || fail "the program ignored SIGTERM"
wait_for 30 not program_up || fail "the program's bus name outlived it"

# Without the program: the same data folder, directly.
if running False && [[ "$(listed "$work/files/report.txt" path)" == "\"$work/files/report.txt\"" ]]; then
    pass "without the program, the list it left is read from the data folder"
else
    fail "the list the program left is not what the data folder holds"
fi
if ephemora --delete-now report.txt && [[ ! -e report.txt ]] &&
    [[ "$(ephemora --restore "$work/files/report.txt")" == "$work/files/report.txt" ]] &&
    [[ -e report.txt ]]; then
    pass "--delete-now and --restore work on the data folder without the program"
else
    fail "--delete-now or --restore failed without the program"
fi
if ! program_up; then
    pass "no option for scripts starts the program"
else
    fail "an option for scripts started the program"
fi

completion="$prefix/share/bash-completion/completions/ephemora"
offered="$(bash -c 'source "$1"; COMP_WORDS=(ephemora --rest); COMP_CWORD=1; _ephemora
    printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" 2>&1 || true)"
if [[ "$offered" == "--restore" ]]; then
    pass "the installed bash completion offers the options"
else
    fail "the installed bash completion offered: $offered"
fi
page="$(MANWIDTH=100 man -l "$prefix/share/man/man1/ephemora.1.gz" 2>/dev/null || true)"
if [[ "$page" == *"--delete-now PATH..."* && "$page" == *"io.github.ephemora.Ephemora1"* ]]; then
    pass "the installed man page describes the options and the interface"
else
    fail "the installed man page lacks the options for scripts"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all command-line checks passed"
