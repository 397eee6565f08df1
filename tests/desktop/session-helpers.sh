#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop tests' own helpers on cases of their own, without a session.
set -euo pipefail
# shellcheck source=tests/desktop/session.sh
source "${BASH_SOURCE[0]%/*}/session.sh"

# expect DESCRIPTION COMMAND...: passes when the command succeeds.
expect() {
    local description="$1"
    shift
    if "$@"; then pass "$description"; else fail "$description"; fi
}

sleep 60 &
running=$!
expect "a running process is there" not exited "$running"
kill "$running"
wait "$running" 2>/dev/null || true
expect "a reaped process is gone" exited "$running"

# A child whose parent never waits for it stays a zombie until the parent ends. The child ends
# only once its parent is sleep, which never reaps: sh itself might reap it before the exec.
record=$(mktemp)
release="$record.fifo"
mkfifo "$release"
sh -c 'head -c 1 "$2" >/dev/null & echo $! >"$1"; exec sleep 60' sh "$record" "$release" &
parent=$!
parent_sleeps() { [[ $(cat "/proc/$parent/comm" 2>/dev/null) == sleep ]]; }
if wait_for 10 parent_sleeps; then
    echo >"$release"
fi
zombie_there() {
    zombie=$(cat "$record")
    [[ -n "$zombie" && $(sed -n 's/^.*) \(.\).*/\1/p' "/proc/$zombie/stat" 2>/dev/null) == Z ]]
}
if wait_for 10 zombie_there; then
    expect "a zombie is gone" exited "$zombie"
else
    fail "no zombie to test with"
fi
kill "$parent"
wait "$parent" 2>/dev/null || true
rm -f "$record" "$release"
((failures == 0))
