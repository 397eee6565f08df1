#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in a Release build folder of their own (build-bench/), runs each one and
# fails when one misses a target or fails. The test command never runs them: their figures only
# mean something on a quiet machine.
#
#   scripts/bench.sh [bench_NAME...]   all benchmarks by default
#
# Each program runs its benchmarks in rounds, every other round in the opposite order (our code
# and its baseline alternate A B B A...), prints min/median/max over the rounds and judges the
# median. EPHEMORA_BENCH_ROUNDS sets the rounds (5 by default, 5 at least to judge).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DEPHEMORA_BUILD_TESTS=OFF \
    -DEPHEMORA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target benchmarks

if (($#)); then
    programs=("${@/#/build-bench/bench/}")
else
    programs=()
    for program in build-bench/bench/bench_*; do
        if [[ -f "$program" && -x "$program" ]]; then
            programs+=("$program")
        fi
    done
fi

# The views draw offscreen.
export QT_QPA_PLATFORM=offscreen
rounds="${EPHEMORA_BENCH_ROUNDS:-5}"
missed=()
for program in "${programs[@]}"; do
    echo "== ${program##*/}"
    if ! "$program" --rounds="$rounds"; then
        missed+=("${program##*/}")
    fi
done

if ((${#missed[@]})); then
    echo "targets missed or benchmarks failed: ${missed[*]}" >&2
    exit 1
fi
echo "every benchmark met its targets"
