// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Where file systems are mounted, as this process sees them. A bind mount of a folder of the
// same disk has the device of the folder around it, so the device number cannot tell; the
// mount id and the kernel's mount table can.
namespace MountPoints {

// The mount that holds the open file or folder fd, by the kernel's mount id; empty where the
// kernel cannot tell (before Linux 5.8), and then mountedAt() answers instead.
std::optional<std::uint64_t> mountIdOf(int fd);

// Whether something is mounted exactly at the path (native bytes, absolute).
bool mountedAt(const QByteArray& path);

// A mount point at the path or anywhere below it: the first found, or empty when there is
// none. The table is read again only when the kernel says it changed.
std::optional<QByteArray> atOrBelow(const QByteArray& path);

} // namespace MountPoints
