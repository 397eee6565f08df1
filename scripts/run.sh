#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Ephemora needs, builds it and runs it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEPHEMORA_BUILD_TESTS=OFF \
    -DEPHEMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build --target ephemora
exec build/src/app/ephemora "$@"
