// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ApplicationInfo.h"

namespace ApplicationInfo {

QString id()
{
    return QStringLiteral(EPHEMORA_APP_ID);
}

QString version()
{
    return QStringLiteral(EPHEMORA_VERSION);
}

} // namespace ApplicationInfo
