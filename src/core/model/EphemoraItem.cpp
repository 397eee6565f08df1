// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/model/EphemoraItem.h"

#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/model/Uuids.h"

#include <algorithm>

QString EphemoraItem::newId()
{
    return Uuids::createRandomText();
}

bool EphemoraItem::exists() const
{
    return FileSystem::exists(path);
}

bool EphemoraItem::isDirectory() const
{
    return FileSystem::isDirectory(path);
}

QString EphemoraItem::folderPath() const
{
    return isDirectory() ? path : PathNames::parentPath(path);
}

double EphemoraItem::remainingSeconds(Timestamp now) const
{
    const std::chrono::duration<double> remaining = expiresAt - now;
    return std::max(remaining.count(), 0.0);
}

bool EphemoraItem::isExpired(Timestamp now) const
{
    return remainingSeconds(now) <= 0;
}
