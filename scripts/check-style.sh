#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every style check, as the test command runs them before it builds (a few seconds):
#   clang-format 14 or 19 (scripts/format.sh --check), braces around every if/else/for/while/do body
#   (scripts/check-braces.py), the layers' includes (scripts/check-layers.py) and shellcheck.
# All of them run; the exit status is 1 when any failed, and the output names what and where.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sources.sh

failed=()
check() {
    local name="$1"
    shift
    if ! "$@"; then
        failed+=("$name")
    fi
}

mapfile -t cxx < <(cxx_sources)
mapfile -t shell < <(shell_scripts)

check clang-format scripts/format.sh --check
check braces python3 scripts/check-braces.py "${cxx[@]}"
check layers python3 scripts/check-layers.py
check shellcheck shellcheck "${shell[@]}"

if ((${#failed[@]})); then
    echo "style checks failed: ${failed[*]} (see CONTRIBUTING.md, Style)" >&2
    exit 1
fi
