#pragma once

#include "core/files/FileSystem.h"

#include <QString>

// Moves a file or folder (a link as the link itself) to the user's Trash.
class TrashService {
public:
    virtual ~TrashService() = default;
    virtual FsResult trash(const QString& path) = 0;
};
