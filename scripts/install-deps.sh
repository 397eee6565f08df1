#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Ephemora need, on Debian 12
# (bookworm) or Debian 13 (trixie): the names that differ are chosen from /etc/os-release.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-gtk-platformtheme
    qt6-tools-dev qt6-l10n-tools
    rapidjson-dev libgl-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libxcb-xkb-dev
    libxcb-xtest0-dev
    libbenchmark-dev bash-completion
    # the Debian package (cpack -G DEB): file and dpkg-shlibdeps compute its Depends line,
    # dpkg-buildflags gives the hardening flags
    file dpkg-dev
)
runtime_packages=(
    dbus dbus-x11 xdg-utils qt6-wayland qt6-translations-l10n
)
test_packages=(
    trash-cli dbus-daemon python3
    xvfb x11-xkb-utils xauth openbox tint2 dunst libnotify-bin xdotool xclip x11-utils imagemagick
    desktop-file-utils appstream libglib2.0-bin dpkg-dev man-db
    lxqt-panel shellcheck
    # Plasma on Wayland for tests/desktop/plasma-wayland.sh, and what drives it
    kwin-wayland plasma-workspace plasma-desktop kactivitymanagerd
    wl-clipboard plasma-wayland-protocols libwayland-dev libwayland-bin
)

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$release" in
bookworm)
    # Plasma 5: the Wayland session and the daemon are packaged apart
    test_packages+=(plasma-workspace-wayland kded5 clang-format-14)
    ;;
*)
    # Debian 13 and later: Plasma 6 merged the Wayland session into plasma-workspace; Qt's SVG
    # image and icon plugins left libqt6svg6 (without them every bundled symbol is blank)
    runtime_packages+=(qt6-svg-plugins)
    test_packages+=(kded6 clang-format-19)
    ;;
esac

wanted=("${build_packages[@]}" "${runtime_packages[@]}")
case "${1:-}" in
--tests) wanted+=("${test_packages[@]}") ;;
# scripts/build-deb.sh checks the package it builds
--package) wanted+=(lintian) ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    # sudo may ask for a password; a user who may not use it is told what is needed.
    if ! command -v sudo >/dev/null || ! sudo -v; then
        echo "install-deps.sh: installing packages needs root: run it as root, or as a user" \
            "allowed to use sudo; missing: ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# Given in the command: sudo does not pass the environment on.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
