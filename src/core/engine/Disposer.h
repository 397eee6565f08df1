// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/OwnData.h"
#include "core/files/FileSystem.h"
#include "core/files/OpenedEntry.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/model/EphemoraSettings.h"

#include <QHash>

#include <sys/stat.h>

#include <optional>

class TemporaryJournal;
class TrashService;
struct TrashedEntry;

// Disposes of items' files and folders as the settings say: into the Recovery folder, into the
// Trash, or for good. Each entry is reached through its folder opened without following any
// link, and checked before anything is done: a path through a link, a read-only mount or a
// folder we may not write is refused with nothing touched. One Disposer serves one pass, so
// that each folder is opened and checked once for all its items. It keeps nothing of the store,
// so a pass can run it on the DiskWork's thread.
class Disposer {
public:
    enum class Mode { Recovery, Trash, Delete };
    enum class Readiness { Ready, Gone, Refused };

    static Mode modeFor(const EphemoraSettings& settings);

    // ownData: never disposed of, whatever a list says. journal, when given, holds the
    // temporaries of moves into a Recovery folder on another disk.
    Disposer(Mode mode, TrashService& trash, OwnData ownData, TemporaryJournal* journal = nullptr);

    Mode mode() const { return m_mode; }

    // Opens and checks the item's entry. Gone when nothing is there any more; Refused, with the
    // reason in why, when it cannot be disposed of, or when it is the program's own data (the
    // last check before any file is touched, whatever let such an item onto the list).
    // identity, when given and the entry is to be moved, is told which entry the path names
    // now, for the record written ahead (none when that cannot be told).
    Readiness prepare(const EphemoraItem& item, OpenedEntry& entry, FsResult& why,
                      std::optional<FileIdentity>* identity = nullptr);

    // Disposes of a prepared entry; record is the planned Recovery record in Recovery mode. On
    // failure *keepRecord tells whether the Recovery folder holds it all the same (a copy whose
    // source could not be fully removed), so that its record must stay.
    // trashed, in Trash mode, is told where it went.
    FsResult dispose(const EphemoraItem& item, const OpenedEntry& entry,
                     const EphemoraRecoveryItem* record, bool* keepRecord,
                     TrashedEntry* trashed = nullptr);

private:
    // What a folder allows, asked once per folder and pass; by the folder's path.
    struct FolderCheck {
        FsResult writable;
        struct stat st = {};
    };

    // The check of the folder of path (whose entry is opened), made at its first item.
    const FolderCheck& folderCheck(const QString& path, const OpenedEntry& entry);

    Mode m_mode;
    TrashService& m_trash;
    OwnData m_ownData;
    TemporaryJournal* m_journal;
    FolderCache m_folders;
    FolderCache m_recoveryFolders{FolderCache::Links::FollowedInFolders};
    QHash<QString, FolderCheck> m_folderChecks;
    // The folder of the previous item: a pass usually meets the items of a folder in a row.
    QString m_lastCheckedFolder;
    FolderCheck m_lastCheck;
};
