#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a distribution would: a Release build in build-deb/ with the
# hardening flags of dpkg-buildflags, cpack -G DEB (its Depends line computed by
# dpkg-shlibdeps), then lintian on the result. Works on Debian 12 and 13.
#
#   scripts/build-deb.sh    # the package is build-deb/ephemora_VERSION_ARCH.deb;
#                           # EPHEMORA_JOBS=N limits the parallel compiler runs
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh --package

build="build-deb"
# CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS as Debian's packages are built.
# Every hardening feature, as lintian asks (bindnow is not a default on Debian 12).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
eval "$(dpkg-buildflags --export=sh)"
# Given on the command line: CMake reads the environment's flags only when it first configures.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEPHEMORA_BUILD_TESTS=OFF \
    -DEPHEMORA_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="${CXXFLAGS:-} ${CPPFLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${LDFLAGS:-}"
cmake --build "$build" ${EPHEMORA_JOBS:+-j "$EPHEMORA_JOBS"}
rm -f "$build"/ephemora_*.deb
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/ephemora_*.deb)"
echo "package: $package"
lintian --fail-on error,warning "$package"
