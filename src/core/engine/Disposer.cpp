// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/Disposer.h"

#include "core/desktop/TrashService.h"
#include "core/engine/RecoveryArea.h"

#include <sys/stat.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

Disposer::Mode Disposer::modeFor(const EphemoraSettings& settings)
{
    if (settings.useRecoveryWindow) {
        return Mode::Recovery;
    }
    return settings.useTrash ? Mode::Trash : Mode::Delete;
}

Disposer::Disposer(Mode mode, TrashService& trash, OwnData ownData, TemporaryJournal* journal)
    : m_mode(mode)
    , m_trash(trash)
    , m_ownData(std::move(ownData))
    , m_journal(journal)
{
}

Disposer::Readiness Disposer::prepare(const EphemoraItem& item, OpenedEntry& entry, FsResult& why,
                                      std::optional<FileIdentity>* identity)
{
    if (identity) {
        identity->reset();
    }
    if (m_ownData.contains(item.path)) {
        why = FsResult::failure(EPERM, u"Ephemora's own data"_s);
        return Readiness::Refused;
    }
    why = m_folders.open(item.path, entry);
    if (!why.ok()) {
        // A folder above that is gone took the item with it.
        return why.error == ENOENT || why.error == ENOTDIR ? Readiness::Gone : Readiness::Refused;
    }
    const FolderCheck& folder = folderCheck(item.path, entry);
    why = folder.writable;
    if (!why.ok()) {
        return Readiness::Refused;
    }
    // The entry needs a look where its owner counts (a sticky folder) and before a removal,
    // whose folders must all be writable (else it would stop half way); a move also keeps
    // which entry it planned to move (one statx, which gives the owner too), so that after a
    // crash a newer file at the same path is told from it.
    const bool sticky = folder.st.st_mode & S_ISVTX;
    struct stat st = {};
    if (m_mode != Mode::Delete && identity) {
        FileIdentity found;
        const FsResult looked = entry.identity(found, sticky ? &st : nullptr);
        if (looked.ok()) {
            *identity = found;
        } else if (looked.error == ENOENT) {
            why = looked;
            return Readiness::Gone;
        } else if (sticky) {
            why = looked;
            return Readiness::Refused;
        }
        if (!sticky) {
            return Readiness::Ready;
        }
    } else if (m_mode != Mode::Delete && !sticky) {
        return Readiness::Ready;
    } else {
        why = entry.status(st);
        if (!why.ok()) {
            return why.error == ENOENT ? Readiness::Gone : Readiness::Refused;
        }
    }
    why = FileSystem::checkEntryRemovable(entry, folder.st, st);
    return why.ok() ? Readiness::Ready : Readiness::Refused;
}

const Disposer::FolderCheck& Disposer::folderCheck(const QString& path, const OpenedEntry& entry)
{
    // The path opened, so it is in standard form: its folder ends at the last separator.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView folderPath = slash == 0 ? QStringView(u"/") : QStringView(path).first(slash);
    if (!m_lastCheckedFolder.isEmpty() && folderPath == m_lastCheckedFolder) {
        return m_lastCheck;
    }
    const QString key = folderPath.toString();
    auto folder = m_folderChecks.find(key);
    if (folder == m_folderChecks.end()) {
        FolderCheck check;
        check.writable = FileSystem::checkFolderWritable(entry, check.st);
        folder = m_folderChecks.insert(key, check);
    }
    m_lastCheckedFolder = key;
    m_lastCheck = *folder;
    return m_lastCheck;
}

FsResult Disposer::dispose(const EphemoraItem& item, const OpenedEntry& entry,
                           const EphemoraRecoveryItem* record, bool* keepRecord,
                           TrashedEntry* trashed)
{
    if (keepRecord) {
        *keepRecord = false;
    }
    switch (m_mode) {
    case Mode::Recovery:
        return RecoveryArea::execute(*record, entry, m_recoveryFolders, m_journal, keepRecord);
    case Mode::Trash:
        return m_trash.trash(item.path, trashed);
    case Mode::Delete:
        return FileSystem::removeEntry(entry);
    }
    return FsResult::failure(EINVAL);
}
