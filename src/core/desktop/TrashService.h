// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"

#include <QString>

// Where a trashed file went: the entry in a trash's "files" folder and its info file.
struct TrashedEntry {
    QString file;
    QString info;
};

// Moves a file or folder (a link as the link itself) to the user's Trash, and takes it back out.
// Both may run on the DiskWork's thread.
class TrashService {
public:
    virtual ~TrashService() = default;
    // where, when given, is told where it went.
    virtual FsResult trash(const QString& path, TrashedEntry* where = nullptr) = 0;
    // Puts a trashed entry back at path (beside it under a numbered name when that is taken,
    // its folder made again when gone) and removes its info file; placedAt is told where.
    virtual FsResult restore(const TrashedEntry& entry, const QString& path, QString* placedAt) = 0;
};
