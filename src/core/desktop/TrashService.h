// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"

#include <QString>

// Moves a file or folder (a link as the link itself) to the user's Trash.
class TrashService {
public:
    virtual ~TrashService() = default;
    virtual FsResult trash(const QString& path) = 0;
};
