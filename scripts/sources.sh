# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The files the style checks read, in one place so that every check and the CMake targets agree.
# Sourced from the top of the source tree by format.sh and check-style.sh.

# Every C++ source of the project, one a line.
cxx_sources() {
    find src tests bench tools data/icons -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort
}

# Every shell script of the project, one a line.
shell_scripts() {
    printf '%s\n' .ci/run data/completions/ephemora data/file-manager/nautilus-script
    find scripts tests/desktop -type f -name '*.sh' | LC_ALL=C sort
}
