#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, runs the style checks, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests
# Seconds, before a build of minutes: layout, braces, layers, shellcheck.
scripts/check-style.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEPHEMORA_SANITIZE=ON \
    -DEPHEMORA_WERROR=ON >/dev/null
cmake --build build-test

ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"
