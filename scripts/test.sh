#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, runs the style checks, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test; then the tests of the file work's thread
# once more under ThreadSanitizer. Arguments go to the first ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests
# Seconds, before a build of minutes: layout, braces, layers, shellcheck.
scripts/check-style.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEPHEMORA_SANITIZE=ON \
    -DEPHEMORA_WERROR=ON >/dev/null
cmake --build build-test

ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"

# ThreadSanitizer cannot be combined with AddressSanitizer: a small build of its own, with only
# the tests that run ThreadedDiskWork. Without address randomization, as older sanitizer
# runtimes cannot map their shadow memory under newer kernels' randomization.
tsan_targets=(core_tst_diskwork core_tst_itemcommands)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEPHEMORA_SANITIZE=thread \
    -DEPHEMORA_WERROR=ON -DEPHEMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target "${tsan_targets[@]}"
setarch "$(uname -m)" -R ctest --test-dir build-tsan --output-on-failure \
    -R '^core/(engine/tst_diskwork|commands/tst_itemcommands)$'
