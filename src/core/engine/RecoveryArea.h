// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/storage/AppPaths.h"
#include "core/storage/DataFileSaver.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class Clock;
class DiskWork;
class FolderCache;
class OpenedEntry;
class TemporaryJournal;

// The Recovery folder and its records: moving an item in under a free name, purging what has
// outlived the retention, and "recovery.json". Its file work (the purge, the restores, the
// debounced save) goes through the store's DiskWork.
class RecoveryArea : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{350};

    // journal, when given, holds the temporaries of moves to another disk (see
    // TemporaryJournal); it must outlive the area.
    RecoveryArea(AppPaths paths, const Clock& clock, DiskWork& disk,
                 TemporaryJournal* journal = nullptr, QObject* parent = nullptr);

    // Reads "recovery.json"; an unreadable file is kept aside and the empty list written.
    void load();

    const QList<EphemoraRecoveryItem>& records() const { return m_records; }

    // The two halves of moves for a caller that writes the records to disk before anything
    // moves: plan() appends a record for each item (its name now held), execute() moves an
    // entry to its record's place, and drop() takes back the records of moves that did not
    // happen. namesOnDisk, when given, is what the Recovery folder held a moment ago (one
    // listing for the whole batch, see listNames()). identities, when given, holds for each
    // item which entry its path named as the move was planned (see EphemoraRecoveryItem).
    QList<EphemoraRecoveryItem> plan(const QList<EphemoraItem>& items, qint64 retentionHours,
                                     const std::optional<QSet<QString>>& namesOnDisk,
                                     const QList<std::optional<FileIdentity>>& identities = {});
    // The moves of these records are done: what they planned to move no longer matters.
    void settle(const QSet<QUuid>& recordIds);

    // After a crash between writing a record ahead and moving its entry: every record whose
    // entry never reached the Recovery folder while the very entry it planned to move (by its
    // identity, never by its path alone) is still at its original place is taken back, and
    // returned as the items they were, due now. Records without an identity are left alone.
    // For the data folder's owner at start, right after load().
    QList<EphemoraItem> takeBackUnmoved();
    // The same for a pass into the Trash, whose plan (records without a Recovery entry) is
    // written ahead to planPath and emptied once its files are dealt with: the items whose very
    // entry is still in place. The plan is emptied once the caller saved them (clearPlan()).
    static QList<EphemoraItem> takeBackUntrashed(const QString& planPath, Timestamp now);
    static void clearPlan(const QString& planPath);
    // Plans for a pass into the Trash: one record per item, naming no Recovery entry, dated
    // when the item was due.
    static QList<EphemoraRecoveryItem> planTrashing(const QList<EphemoraItem>& items,
                                                    const QList<FileIdentity>& identities);
    // Every name in the Recovery folder (an empty set when it does not exist yet); nothing
    // when it cannot be listed. Touches nothing of an area: it may run on the DiskWork's thread.
    static std::optional<QSet<QString>> listNames(const QString& recoveryFolder);
    // Touches nothing of the area, so that it may run on the DiskWork's thread. On failure
    // *targetComplete tells whether the Recovery folder holds it all the same (a copy whose
    // source could not be fully removed): then its record must stay. targets opens the Recovery
    // folder once for a whole batch; journal, when given, holds a copy's temporary.
    static FsResult execute(const EphemoraRecoveryItem& record, const OpenedEntry& source,
                            FolderCache& targets, TemporaryJournal* journal,
                            bool* targetComplete = nullptr);
    void drop(const QSet<QUuid>& recordIds);

    // Puts the record's file or folder back where it came from, through the DiskWork: beside it
    // under a numbered name when that place is taken, its folder made again when gone, refused
    // when a folder on the way is now a link. The record goes only once the move succeeded (or
    // once its entry turns out to be gone); restored() or restoreFailed() tell of it, and then
    // done() hears the outcome and where it went.
    using RestoreDone = std::function<void(const FsResult& result, const QString& restoredPath)>;
    void restore(const QUuid& id, RestoreDone done = {});
    void restoreAll();
    // Deletes the record's file or folder for good, then the record.
    void deleteForGood(const QUuid& id);
    void deleteAll();
    // Why the last restore or deletion of this record failed, while it stays.
    std::optional<FsResult> failure(const QUuid& id) const;
    // Whether a restore, deletion or purge of the record is on its way.
    bool isBusy(const QUuid& id) const { return m_busy.contains(id); }

    // Deletes every record whose purge time has come, with its file or folder, and schedules
    // the save; false when nothing was due. The files go through the DiskWork; a record stays
    // until its entry is gone.
    bool purgeExpired();

    // "recovery.json": saved a moment after each change, through the DiskWork.
    DataFileSaver& file() { return m_file; }
    const DataFileSaver& file() const { return m_file; }

signals:
    void changed();
    // A record's file or folder is back, at path.
    void restored(const QUuid& id, const QString& path);
    // A restore of the record that did not put it back: the record stays and says why
    // (failure()), or it is gone because its entry was (ENOENT).
    void restoreFailed(const QUuid& id, const FsResult& why);

private:
    // The first free "name", "name-1"... in the folder that prefix (its path and a separator)
    // names: held by no record, and not among namesOnDisk (or, without them, not on the disk).
    QString freePath(const QString& prefix, const QString& name,
                     const QSet<QString>* namesOnDisk) const;
    bool isInsideRecoveryFolder(const QString& path) const;
    // The record's item, due since it was planned, when the very entry planned is at its
    // original place.
    static std::optional<EphemoraItem> itemStillInPlace(const EphemoraRecoveryItem& record,
                                                        const FileIdentity& planned);
    void rebuildIndex();

    AppPaths m_paths;
    const Clock& m_clock;
    DiskWork& m_disk;
    TemporaryJournal* m_journal;
    QList<EphemoraRecoveryItem> m_records;
    // Every record's recoveryPath, so that finding a free name does not read the whole list
    // again for each item an expiry pass moves.
    QSet<QString> m_heldPaths;
    const EphemoraRecoveryItem* find(const QUuid& id) const;
    void noteFailure(const QUuid& id, const FsResult& failure);

    // Records whose entry is being restored, deleted or purged right now; those whose entry
    // could not be purged, with the reason last logged; the last failure of a restore or a
    // deletion the user asked for.
    QSet<QUuid> m_busy;
    QHash<QUuid, QString> m_purgeFailures;
    QHash<QUuid, FsResult> m_failures;
    DataFileSaver m_file;
};
