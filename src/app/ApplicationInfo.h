// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace ApplicationInfo {

// The reverse-DNS id shared by the desktop entry, the D-Bus name, the icon and AppStream.
QString id();
QString version();

} // namespace ApplicationInfo
