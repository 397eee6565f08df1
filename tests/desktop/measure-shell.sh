#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the installed program on a private X11 session and bus: the time from the start to
# the tray icon's StatusNotifierItem registration (with a watcher of our own), and, idle with
# the panel closed, its wake-ups (context switches of all its threads) and resident memory.
#
#   tests/desktop/measure-shell.sh BUILD_DIR [ITEMS] [IDLE_SECONDS]
#
# Use an optimised build without sanitizers for figures that mean something.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# Through the session's restart on its own bus.
export EPHEMORA_MEASURE_ITEMS="${EPHEMORA_MEASURE_ITEMS:-${2:-1000}}"
export EPHEMORA_MEASURE_IDLE="${EPHEMORA_MEASURE_IDLE:-${3:-300}}"
items="$EPHEMORA_MEASURE_ITEMS"
idle_seconds="$EPHEMORA_MEASURE_IDLE"
source "$here/session.sh"
begin_session measure "$1" Xvfb openbox python3 c++ pkg-config
start_x11 "$out"

# The items: real files, far from expiry, none due for a warning.
mkdir -p "$work/files" "$work/data/Ephemora"
python3 - "$work/files" "$work/data/Ephemora/state.json" "$items" <<'PY'
import datetime, json, os, sys, uuid
folder, state, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
fmt = lambda t: t.strftime("%Y-%m-%dT%H:%M:%SZ")
entries = []
for i in range(count):
    path = os.path.join(folder, f"file-{i:06d}.txt")
    open(path, "w").close()
    entries.append({"addedAt": fmt(now), "displayName": os.path.basename(path),
                    "expiresAt": fmt(now + datetime.timedelta(days=3)),
                    "fiveMinuteWarningSent": False, "id": str(uuid.uuid4()).upper(),
                    "locked": False, "path": path})
json.dump(entries, open(state, "w"), indent=2, sort_keys=True)
PY

build_sni_watcher "$work/tools/sni-watcher"
"$work/tools/sni-watcher" >"$work/items.log" &
pids+=($!)
wait_for 30 name_has_owner org.kde.StatusNotifierWatcher || {
    echo "the watcher did not start"
    exit 1
}

start_ms=$(($(date +%s%N) / 1000000))
start_program
# The watcher notes the time of the registration itself: the poll's period does not count.
wait_for 60 test -s "$work/items.log" || {
    echo "no registration"
    exit 1
}
read -r registered_ms _ <"$work/items.log"
echo "items: $items"
echo "start to StatusNotifierItem registration: $((registered_ms - start_ms)) ms"

# Per thread: "tid switches", voluntary and involuntary together.
switches() {
    local task
    for task in /proc/"$app"/task/*; do
        awk -v tid="${task##*/}" '/^(non)?voluntary_ctxt_switches/ {n += $2}
            END {print tid, n}' "$task/status"
    done
}
# The idle period starts a fixed time after the start, once the launch card is gone and the
# first tick and its save are done: these sleeps are the measurement, not waits for a condition.
wait_for 30 splash_gone || true
sleep 5
switches >"$work/before"
sleep "$idle_seconds"
switches >"$work/after"
rss_kb=$(awk '/^VmRSS/ {print $2}' /proc/"$app"/status)
# Threads that came or went during the wait count with what was seen of them.
awk -v s="$idle_seconds" '
    NR == FNR {before[$1] = $2; next}
    {delta = $2 - before[$1]; total += delta; if ($1 == main) mainDelta = delta; threads++}
    END {printf "idle %ds: %d context switches over %d threads (%.2f a minute; main thread %d)\n",
         s, total, threads, total * 60 / s, mainDelta}' main="$app" "$work/before" "$work/after"
echo "resident memory: $((rss_kb / 1024)) MB"
