#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ source with clang-format 14 (Debian 12) or 19 (Debian 13): with .clang-format
# both give the same layout of this tree, and the test command checks it with each. Other
# versions lay out some constructs differently, so they are refused rather than trusted.
#
#   scripts/format.sh           rewrites the files that need it
#   scripts/format.sh --check   changes nothing, names the files that would change, exits 1 then
#
# The CMake targets `format` and `format-check` run this script; $CLANG_FORMAT picks the binary.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sources.sh

check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *)
        echo "usage: $0 [--check]" >&2
        exit 2
        ;;
esac

clang_format="${CLANG_FORMAT:-}"
if [[ -z "$clang_format" ]]; then
    for candidate in clang-format-14 clang-format-19 clang-format; do
        if command -v "$candidate" >/dev/null &&
            "$candidate" --version | grep -q -e ' version 14\.' -e ' version 19\.'; then
            clang_format="$candidate"
            break
        fi
    done
fi
if [[ -z "$clang_format" ]]; then
    echo "format: clang-format 14 or 19 is needed (Debian 12: apt-get install clang-format-14;" \
        "Debian 13: apt-get install clang-format-19)" >&2
    exit 2
fi

mapfile -t files < <(cxx_sources)
if ! $check; then
    exec "$clang_format" -i "${files[@]}"
fi

# One run over all files (one per file takes ten times as long); it names a file once per
# place that would change.
status=0
output="$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1)" || status=$?
if ((status == 0)); then
    exit 0
fi
mapfile -t changed < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
    <<<"$output" | LC_ALL=C sort -u)
if ((${#changed[@]} == 0)); then
    # Not a layout difference: clang-format itself failed.
    echo "$output" >&2
    exit "$status"
fi
echo "clang-format would change these files (run scripts/format.sh or the 'format' target):"
printf '    %s\n' "${changed[@]}"
exit 1
