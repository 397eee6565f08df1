#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a minimal Debian root of another release, made with debootstrap from this
# machine's own apt sources, on a copy of this checkout: how the test command is tried on Debian
# 13 from a Debian 12 machine (and the other way round).
#
#   scripts/in-debian-root.sh [--release NAME] [--root DIR] [--] [COMMAND...]
#
# The release defaults to trixie and the command to scripts/test.sh. Without --root the root is
# made in a fresh folder under $TMPDIR (or /var/tmp) and removed at the end; with --root an
# existing root is used again and kept. The mounts the root needs live in a mount namespace of
# their own and its processes in a PID namespace of their own, so nothing stays mounted or
# running afterwards. Needs root (sudo), as debootstrap and chroot do.
set -euo pipefail
cd "$(dirname "$0")/.."

release=trixie
root=""
while (($# > 0)); do
    case "$1" in
    --release)
        release="$2"
        shift 2
        ;;
    --root)
        root="$2"
        shift 2
        ;;
    --)
        shift
        break
        ;;
    -*)
        echo "usage: $0 [--release NAME] [--root DIR] [--] [COMMAND...]" >&2
        exit 2
        ;;
    *) break ;;
    esac
done
if (($# == 0)); then
    set -- scripts/test.sh
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "in-debian-root: debootstrap and chroot need root: run it with sudo" >&2
    exit 2
fi
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

# The first Debian archive this machine's apt uses (security updates have their own suite).
mirror() {
    local uri
    uri=$(
        {
            sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null
            sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' \
                /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
        } | tr ' ' '\n' | grep -v -e '-security' -e '^$' | head -n 1
    )
    echo "${uri:-http://deb.debian.org/debian}"
}

keep=true
if [[ -z "$root" ]]; then
    root=$(mktemp -d "${TMPDIR:-/var/tmp}/ephemora-$release.XXXXXX")
    # It becomes the root folder: mktemp's 0700 would keep every user but root out of the whole
    # tree, and the tests that drop to an ordinary user need to reach their files.
    chmod 0755 "$root"
    keep=false
fi
root=$(realpath "$root")

# shellcheck disable=SC2317 # both are called by the EXIT trap
mounted_below_root() {
    grep -q " ${root}/" /proc/self/mountinfo
}

# shellcheck disable=SC2317
cleanup() {
    if $keep; then
        return
    fi
    # The namespace took its mounts with it; never delete through one that is still there.
    if mounted_below_root; then
        echo "in-debian-root: something is still mounted below $root; left in place" >&2
        return
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

if [[ ! -e "$root/etc/os-release" ]]; then
    started=$SECONDS
    echo "in-debian-root: making a $release root in $root from $(mirror)"
    debootstrap --variant=minbase "$release" "$root" "$(mirror)" >"$root.debootstrap.log" 2>&1 || {
        tail -n 20 "$root.debootstrap.log" >&2
        exit 1
    }
    rm -f "$root.debootstrap.log"
    echo "in-debian-root: root made in $((SECONDS - started)) s"
fi

# A copy of the checkout without its build folders, so that builds on both sides never meet.
rm -rf "$root/src"
mkdir -p "$root/src"
tar --exclude='./build*' -cf - . | tar -xf - -C "$root/src"

# Inside the new namespaces: the mounts a test run needs, then the command in the root. The
# shell stays as the PID namespace's init, reaping what the command leaves behind (a program that
# D-Bus started and a test then ended), as init does on a real machine.
# shellcheck disable=SC2016 # expanded by the inner shell, not this one
inner='
set -e
root=$1
shift
mount --make-rprivate /
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=0755 tmpfs "$root/run"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c "cd /src && exec \"\$@\"" sh "$@" &
command=$!
trap "kill -TERM $command" TERM INT
wait "$command"
'
started=$SECONDS
status=0
unshare --mount --pid --fork --kill-child bash -c "$inner" bash "$root" "$@" || status=$?
echo "in-debian-root: '$*' in $release ended with $status after $((SECONDS - started)) s"
exit "$status"
