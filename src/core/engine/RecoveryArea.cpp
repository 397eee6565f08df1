// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/RecoveryArea.h"

#include "core/base/Log.h"
#include "core/engine/DiskWork.h"
#include "core/files/NumberedNames.h"
#include "core/files/OpenedEntry.h"
#include "core/files/PathNames.h"
#include "core/model/Clock.h"
#include "core/model/Uuids.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"

#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

RecoveryArea::RecoveryArea(AppPaths paths, const Clock& clock, DiskWork& disk,
                           TemporaryJournal* journal, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_clock(clock)
    , m_disk(disk)
    , m_journal(journal)
    , m_file(m_paths.recoveryStatePath(), u"Ephemora recovery save failed: "_s, saveDelay, disk,
             [this]() -> DataFileSaver::Encode {
                 // The list is shared, not copied: changes made meanwhile go to a copy of their
                 // own.
                 return
                     [records = m_records] { return EphemoraJson::encodeRecoveryItems(records); };
             })
{
}

void RecoveryArea::load()
{
    if (auto loaded = DataFile::load(m_paths.recoveryStatePath(), m_clock.now(),
                                     [](QByteArrayView json, QString* error) {
                                         return EphemoraJson::decodeRecoveryItems(json, error);
                                     })) {
        m_records = std::move(*loaded);
        rebuildIndex();
        return;
    }
    m_file.saveNow();
}

void RecoveryArea::rebuildIndex()
{
    m_heldPaths.clear();
    m_heldPaths.reserve(m_records.size());
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        m_heldPaths.insert(record.recoveryPath);
    }
}

bool RecoveryArea::purgeExpired()
{
    const Timestamp purgeTime = m_clock.now();
    struct Purge {
        QUuid id;
        QString path;
        FsResult removed;
    };
    auto due = std::make_shared<QList<Purge>>();
    QSet<QUuid> outside;
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        if (record.purgeAfter > purgeTime || m_busy.contains(record.id)) {
            continue;
        }
        // Only what we moved into the Recovery folder is ever deleted from it; a record that
        // points elsewhere is dropped and its path left alone.
        if (!isInsideRecoveryFolder(record.recoveryPath)) {
            Log::write(u"Ephemora dropped a recovery record outside the Recovery folder: "_s +
                       record.recoveryPath);
            outside.insert(record.id);
            continue;
        }
        due->append({record.id, record.recoveryPath, {}});
        m_busy.insert(record.id);
    }
    if (due->isEmpty() && outside.isEmpty()) {
        return false;
    }
    drop(outside);
    m_disk.post(
        [due] {
            for (Purge& purge : *due) {
                purge.removed = FileSystem::removeOwnTree(purge.path);
            }
        },
        [this, due] {
            QSet<QUuid> gone;
            for (const Purge& purge : std::as_const(*due)) {
                m_busy.remove(purge.id);
                if (purge.removed.ok() || purge.removed.error == ENOENT) {
                    m_purgeFailures.remove(purge.id);
                    gone.insert(purge.id);
                    continue;
                }
                // The record stays until its entry is gone: dropping it would leave the rest
                // there, known to nobody. Tried again at every purge, logged once per reason.
                const QString reason = purge.removed.message();
                if (m_purgeFailures.value(purge.id) != reason) {
                    m_purgeFailures.insert(purge.id, reason);
                    Log::write(u"Ephemora could not purge "_s + purge.path + u": "_s + reason);
                }
            }
            drop(gone);
            if (!gone.isEmpty()) {
                m_file.saveSoon();
            }
        });
    if (!outside.isEmpty()) {
        m_file.saveSoon();
    }
    return true;
}

bool RecoveryArea::isInsideRecoveryFolder(const QString& path) const
{
    // Only the standard form: the kernel resolves "link/.." through the link, so a path that
    // merely tidies up to one inside the folder may name a file anywhere.
    if (!PathNames::isStandard(path)) {
        return false;
    }
    return PathNames::parentPath(path) == m_paths.recoveryDirectoryPath();
}

std::optional<QSet<QString>> RecoveryArea::listNames(const QString& recoveryFolder)
{
    const std::optional<QStringList> listed = FileSystem::entryNames(recoveryFolder);
    if (!listed) {
        // Not there yet: nothing in it.
        return FileSystem::exists(recoveryFolder) ? std::nullopt
                                                  : std::optional<QSet<QString>>(QSet<QString>());
    }
    return QSet<QString>(listed->cbegin(), listed->cend());
}

QList<EphemoraRecoveryItem> RecoveryArea::plan(const QList<EphemoraItem>& items,
                                               qint64 retentionHours,
                                               const std::optional<QSet<QString>>& namesOnDisk,
                                               const QList<std::optional<FileIdentity>>& identities)
{
    QList<EphemoraRecoveryItem> planned;
    if (items.isEmpty()) {
        return planned;
    }
    planned.reserve(items.size());
    // A pass plans up to the whole list: grown step by step, the set rehashes its paths often.
    m_heldPaths.reserve(m_heldPaths.size() + items.size());
    m_records.reserve(m_records.size() + items.size());
    const QString folder = m_paths.recoveryDirectory();
    const QString prefix = folder == u"/"_s ? folder : folder + u'/';
    const Timestamp movedAt = m_clock.now();
    const Timestamp purgeAfter = movedAt + std::chrono::hours(std::max<qint64>(retentionHours, 1));
    for (qsizetype index = 0; index < items.size(); ++index) {
        const EphemoraItem& item = items.at(index);
        // The name comes from the state file: one that could climb out of the Recovery folder
        // is replaced by the last component of the item's path.
        QString name = item.displayName;
        if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/')) {
            name = PathNames::lastComponent(item.path);
        }
        if (name.isEmpty() || name == u"."_s || name == u".."_s) {
            name = u"item"_s;
        }
        EphemoraRecoveryItem record;
        record.id = Uuids::createRandom();
        record.originalPath = item.path;
        record.recoveryPath = freePath(prefix, name, namesOnDisk ? &*namesOnDisk : nullptr);
        record.displayName = item.displayName;
        record.deletedAt = movedAt;
        record.purgeAfter = purgeAfter;
        if (index < identities.size()) {
            record.plannedEntry = identities.at(index);
        }
        m_heldPaths.insert(record.recoveryPath);
        m_records.append(record);
        planned.append(std::move(record));
    }
    emit changed();
    return planned;
}

FsResult RecoveryArea::execute(const EphemoraRecoveryItem& record, const OpenedEntry& source,
                               FolderCache& targets, TemporaryJournal* journal,
                               bool* targetComplete)
{
    if (targetComplete) {
        *targetComplete = false;
    }
    OpenedEntry target;
    if (FsResult opened = targets.open(record.recoveryPath, target); !opened.ok()) {
        return opened;
    }
    return FileSystem::moveEntry(source, target, targetComplete, journal);
}

void RecoveryArea::settle(const QSet<QUuid>& recordIds)
{
    if (recordIds.isEmpty()) {
        return;
    }
    // On disk with the next save (a pass writes each list once): from then on, an entry the
    // user takes out of the Recovery folder by hand and puts back where it was no longer looks
    // like a move that never happened.
    for (EphemoraRecoveryItem& record : m_records) {
        if (record.plannedEntry && recordIds.contains(record.id)) {
            record.plannedEntry.reset();
        }
    }
}

QList<EphemoraItem> RecoveryArea::takeBackUnmoved()
{
    QList<EphemoraItem> unmoved;
    QSet<QUuid> taken;
    for (EphemoraRecoveryItem& record : m_records) {
        if (!record.plannedEntry) {
            continue;
        }
        const FileIdentity planned = *record.plannedEntry;
        if (!isInsideRecoveryFolder(record.recoveryPath)) {
            continue;
        }
        OpenedEntry inRecovery;
        struct stat st = {};
        const FsResult opened = OpenedEntry::openFollowingFolders(record.recoveryPath, inRecovery);
        const FsResult there = opened.ok() ? inRecovery.status(st) : opened;
        if (there.error != ENOENT) {
            if (there.ok()) {
                record.plannedEntry.reset(); // moved: nothing left to ask
            }
            continue; // moved, or no telling yet: the record stays
        }
        // Whatever the answer now, the question is settled for this record.
        record.plannedEntry.reset();
        if (std::optional<EphemoraItem> item = itemStillInPlace(record, planned)) {
            unmoved.append(std::move(*item));
            taken.insert(record.id);
        }
    }
    drop(taken);
    return unmoved;
}

QList<EphemoraRecoveryItem> RecoveryArea::planTrashing(const QList<EphemoraItem>& items,
                                                       const QList<FileIdentity>& identities)
{
    QList<EphemoraRecoveryItem> planned;
    planned.reserve(items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        EphemoraRecoveryItem record;
        record.id = Uuids::createRandom();
        record.originalPath = items.at(index).path;
        record.displayName = items.at(index).displayName;
        record.deletedAt = items.at(index).expiresAt;
        record.purgeAfter = record.deletedAt;
        record.plannedEntry = identities.at(index);
        planned.append(std::move(record));
    }
    return planned;
}

QList<EphemoraItem> RecoveryArea::takeBackUntrashed(const QString& planPath, Timestamp now)
{
    QList<EphemoraItem> untrashed;
    if (!FileSystem::exists(planPath)) {
        return untrashed;
    }
    const std::optional<QList<EphemoraRecoveryItem>> plan =
        DataFile::load(planPath, now, [](QByteArrayView json, QString* error) {
            return EphemoraJson::decodeRecoveryItems(json, error);
        });
    for (const EphemoraRecoveryItem& record : plan.value_or(QList<EphemoraRecoveryItem>())) {
        if (!record.plannedEntry) {
            continue;
        }
        if (std::optional<EphemoraItem> item = itemStillInPlace(record, *record.plannedEntry)) {
            untrashed.append(std::move(*item));
        }
    }
    return untrashed;
}

void RecoveryArea::clearPlan(const QString& planPath)
{
    if (FileSystem::exists(planPath)) {
        DataFile::save(planPath, EphemoraJson::encodeRecoveryItems({}),
                       u"Ephemora trash plan save failed: "_s);
    }
}

std::optional<EphemoraItem> RecoveryArea::itemStillInPlace(const EphemoraRecoveryItem& record,
                                                           const FileIdentity& planned)
{
    OpenedEntry original;
    FileIdentity found;
    if (!OpenedEntry::open(record.originalPath, original).ok() || !original.identity(found).ok() ||
        !(found == planned)) {
        return std::nullopt; // gone, or another entry now: never taken for the one planned
    }
    EphemoraItem item;
    item.id = EphemoraItem::newId();
    item.path = record.originalPath;
    item.displayName = record.displayName;
    item.addedAt = record.deletedAt;
    item.expiresAt = record.deletedAt; // it was due then
    return item;
}

void RecoveryArea::drop(const QSet<QUuid>& recordIds)
{
    if (recordIds.isEmpty()) {
        return;
    }
    const qsizetype before = m_records.size();
    m_records.removeIf(
        [&](const EphemoraRecoveryItem& record) { return recordIds.contains(record.id); });
    if (m_records.size() != before) {
        rebuildIndex();
        emit changed();
    }
}

const EphemoraRecoveryItem* RecoveryArea::find(const QUuid& id) const
{
    for (const EphemoraRecoveryItem& record : m_records) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

std::optional<FsResult> RecoveryArea::failure(const QUuid& id) const
{
    const auto found = m_failures.constFind(id);
    return found == m_failures.cend() ? std::nullopt : std::optional<FsResult>(*found);
}

void RecoveryArea::noteFailure(const QUuid& id, const FsResult& failure)
{
    m_failures.insert(id, failure);
    emit changed();
}

void RecoveryArea::restore(const QUuid& id, RestoreDone done)
{
    const EphemoraRecoveryItem* record = find(id);
    const auto fail = [&](const FsResult& failure) {
        emit restoreFailed(id, failure);
        if (done) {
            done(failure, {});
        }
    };
    if (!record || m_busy.contains(id)) {
        fail(FsResult::failure(record ? EBUSY : ENOENT));
        return;
    }
    // Only what we moved into the Recovery folder ever leaves it this way.
    if (!isInsideRecoveryFolder(record->recoveryPath)) {
        noteFailure(
            id, FsResult::failure(EPERM, u"not in the Recovery folder: "_s + record->recoveryPath));
        fail(*failure(id));
        return;
    }
    m_busy.insert(id);
    struct Restore {
        EphemoraRecoveryItem record;
        FsResult result;
        QString placedAt;
    };
    auto work = std::make_shared<Restore>(Restore{*record, {}, {}});
    m_disk.post(
        [work, journal = m_journal] {
            OpenedEntry source;
            work->result = OpenedEntry::openFollowingFolders(work->record.recoveryPath, source);
            if (work->result.ok()) {
                work->result = FileSystem::moveBack(source, work->record.originalPath,
                                                    &work->placedAt, journal);
            }
        },
        [this, work, done = std::move(done)] {
            const QUuid& recordId = work->record.id;
            m_busy.remove(recordId);
            // Gone from the Recovery folder (taken out by hand): nothing is left to restore.
            if (work->result.ok() || work->result.error == ENOENT) {
                m_failures.remove(recordId);
                drop({recordId});
                m_file.saveSoon();
            } else {
                noteFailure(recordId, work->result);
            }
            if (work->result.ok()) {
                emit restored(recordId, work->placedAt);
            } else {
                emit restoreFailed(recordId, work->result);
            }
            if (done) {
                done(work->result, work->placedAt);
            }
        });
}

void RecoveryArea::restoreAll()
{
    const QList<EphemoraRecoveryItem> records = m_records;
    for (const EphemoraRecoveryItem& record : records) {
        restore(record.id);
    }
}

void RecoveryArea::deleteAll()
{
    const QList<EphemoraRecoveryItem> records = m_records;
    for (const EphemoraRecoveryItem& record : records) {
        deleteForGood(record.id);
    }
}

void RecoveryArea::deleteForGood(const QUuid& id)
{
    const EphemoraRecoveryItem* record = find(id);
    if (!record || m_busy.contains(id)) {
        return;
    }
    if (!isInsideRecoveryFolder(record->recoveryPath)) {
        drop({id}); // as the purge does: the record goes, its path is left alone
        m_file.saveSoon();
        return;
    }
    m_busy.insert(id);
    auto removed = std::make_shared<FsResult>();
    m_disk.post(
        [removed, path = record->recoveryPath] { *removed = FileSystem::removeOwnTree(path); },
        [this, removed, id] {
            m_busy.remove(id);
            if (removed->ok() || removed->error == ENOENT) {
                m_failures.remove(id);
                drop({id});
                m_file.saveSoon();
            } else {
                noteFailure(id, *removed);
            }
        });
}

QString RecoveryArea::freePath(const QString& prefix, const QString& name,
                               const QSet<QString>* namesOnDisk) const
{
    // A name is taken when something is on the disk there, or when a record still holds it: a
    // file the user took out of the Recovery folder by hand leaves its record behind, and that
    // record's purge must never hit a newcomer of the same name.
    for (qint64 number = 0;; ++number) {
        const QString candidate = NumberedNames::candidate(name, number);
        QString path;
        path.reserve(prefix.size() + candidate.size());
        path.append(prefix).append(candidate);
        const bool onDisk =
            namesOnDisk ? namesOnDisk->contains(candidate) : FileSystem::exists(path);
        if (!onDisk && !m_heldPaths.contains(path)) {
            return path;
        }
    }
}
