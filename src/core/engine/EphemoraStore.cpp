// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/EphemoraStore.h"

#include "core/desktop/Clock.h"
#include "core/desktop/DesktopServices.h"
#include "core/desktop/Log.h"
#include "core/desktop/ThemeApplier.h"
#include "core/desktop/TrashService.h"
#include "core/engine/DiskWork.h"
#include "core/engine/DisposalPass.h"
#include "core/engine/Disposer.h"
#include "core/files/OpenedEntry.h"
#include "core/files/PathNames.h"
#include "core/model/FileTypeMatcher.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Beyond this many separate runs of removed rows, one reset is cheaper for a view than the
// individual removals.
constexpr qsizetype maxRemovalRuns = 32;

} // namespace

EphemoraStore::EphemoraStore(SettingsStore& settingsStore, Services services, QObject* parent)
    : QObject(parent)
    , m_settingsStore(settingsStore)
    , m_services(services)
    , m_disk(services.disk ? *services.disk : m_immediateDisk)
    , m_recovery(settingsStore.paths(), services.clock, m_disk)
    , m_stateFile(settingsStore.paths().stateURL(), u"Ephemora state save failed: "_s, saveDelay,
                  m_disk, [this]() -> DataFileSaver::Encode {
                      return [items = itemsForDisk()] { return EphemoraJson::encodeItems(items); };
                  })
{
    // A state save always carries the recovery list with it: moving an item into the Recovery
    // folder relies on that.
    m_stateFile.alsoSave(m_recovery.file());
    connect(&m_stateFile, &DataFileSaver::saved, this, &EphemoraStore::stateSaved);
    connect(&m_recovery, &RecoveryArea::changed, this, [this] {
        emit recoveryItemsChanged();
        emit changed();
    });
    connect(&m_recovery.file(), &DataFileSaver::saved, this, &EphemoraStore::recoverySaved);

    m_settingsStore.setSettings(EphemoraSettings::sanitize(m_settingsStore.settings()));
    connect(&m_settingsStore, &SettingsStore::settingsChanged, this,
            [this](const EphemoraSettings& settings) {
                applyAppTheme(settings.theme);
                emit settingsChanged();
                emit changed();
            });
    applyAppTheme(settings().theme);

    const QString dataFolder = m_settingsStore.paths().applicationSupportDirectory();
    m_ownDataFolders.append(dataFolder);
    if (const std::optional<QString> resolved = FileSystem::resolvePath(dataFolder)) {
        if (*resolved != dataFolder) {
            m_ownDataFolders.append(*resolved);
        }
    }

    loadItems();
    m_recovery.load();
    purgeExpiredRecovery();
}

EphemoraStore::~EphemoraStore()
{
    // What is on its way calls back into the store (and its Recovery area): let it land first.
    m_disk.drain();
}

Timestamp EphemoraStore::now() const
{
    return m_services.clock.now();
}

const EphemoraSettings& EphemoraStore::settings() const
{
    return m_settingsStore.settings();
}

void EphemoraStore::setSettings(const EphemoraSettings& settings)
{
    m_settingsStore.setSettings(EphemoraSettings::sanitize(settings));
}

// --- Loading and saving -------------------------------------------------------------------

void EphemoraStore::loadItems()
{
    const QString path = m_settingsStore.paths().stateURL();
    if (auto loaded = DataFile::load(path, now(), [](QByteArrayView json, QString* error) {
            return EphemoraJson::decodeItems(json, error);
        })) {
        m_items = std::move(*loaded);
        m_index.rebuild(m_items);
        return;
    }
    // Only this file: the recovery list is not loaded yet.
    m_disk.post(
        [path] {
            DataFile::save(path, EphemoraJson::encodeItems({}), u"Ephemora state save failed: "_s);
        },
        [] {});
}

void EphemoraStore::saveSoon()
{
    m_stateFile.saveSoon();
}

void EphemoraStore::saveNow()
{
    m_stateFile.saveNow();
}

void EphemoraStore::saveInBackground()
{
    m_stateFile.saveInBackground();
}

void EphemoraStore::retryFailedSaves()
{
    // A state save writes the recovery list too.
    if (!m_stateFile.retryFailedSave()) {
        m_recovery.file().retryFailedSave();
    }
    m_settingsStore.retryFailedSave();
}

void EphemoraStore::saveRecoverySoon()
{
    m_recovery.file().saveSoon();
}

void EphemoraStore::saveRecoveryNow()
{
    m_recovery.file().saveNow();
}

void EphemoraStore::purgeExpiredRecovery()
{
    m_recovery.purgeExpired();
}

// --- Indexes and change notification ------------------------------------------------------

qsizetype EphemoraStore::indexOfId(const QString& id) const
{
    return m_index.rowOfId(id);
}

qsizetype EphemoraStore::indexOfPath(const QString& path) const
{
    return m_index.rowOfPath(path.toUtf8());
}

std::optional<FsResult> EphemoraStore::disposalFailure(const QString& id) const
{
    const auto found = m_failures.constFind(id);
    if (found == m_failures.cend()) {
        return std::nullopt;
    }
    return found.value();
}

bool EphemoraStore::isOwnData(const QString& path) const
{
    if (path == u"/"_s) {
        return true;
    }
    for (const QString& folder : m_ownDataFolders) {
        const bool inside = path.size() > folder.size() && path.startsWith(folder) &&
                            path.at(folder.size()) == u'/';
        const bool holding = folder.size() > path.size() && folder.startsWith(path) &&
                             folder.at(path.size()) == u'/';
        if (path == folder || inside || holding) {
            return true;
        }
    }
    return false;
}

void EphemoraStore::changeItem(qsizetype row, const std::function<void(EphemoraItem&)>& change)
{
    change(m_items[row]);
    emit itemChanged(row);
    emit changed();
}

void EphemoraStore::removeRows(const QList<bool>& remove)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype row = 0; row < remove.size(); ++row) {
        if (!remove.at(row)) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().second == row - 1) {
            runs.last().second = row;
        } else {
            runs.append({row, row});
        }
    }
    if (runs.isEmpty()) {
        return;
    }
    if (runs.size() > maxRemovalRuns) {
        emit itemsAboutToBeReset();
        QList<EphemoraItem> kept;
        kept.reserve(m_items.size());
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            if (!remove.at(row)) {
                kept.append(std::move(m_items[row]));
            }
        }
        m_items = std::move(kept);
        m_index.rebuild(m_items);
        emit itemsReset();
    } else {
        // From the back, so that the rows of the runs still to go keep their numbers.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            emit itemsAboutToBeRemoved(run->first, run->second);
            m_items.remove(run->first, run->second - run->first + 1);
            emit itemsRemoved(run->first, run->second);
        }
        m_index.rebuild(m_items);
    }
    emit changed();
}

void EphemoraStore::removeAllWithId(const QString& id)
{
    if (!m_index.containsId(id)) {
        return;
    }
    QList<bool> remove(m_items.size(), false);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        remove[row] = m_items.at(row).id == id;
    }
    removeRows(remove);
}

Timestamp EphemoraStore::expiryFromNow(qint64 minutes, Timestamp from) const
{
    return from + std::chrono::minutes(minutes);
}

// --- Adding -------------------------------------------------------------------------------

void EphemoraStore::addFiles(const QStringList& paths)
{
    addFiles(paths, std::nullopt, true);
}

void EphemoraStore::addFiles(const QStringList& paths, std::optional<qint64> fixedLifespan,
                             bool applyFileTypeRules)
{
    QList<CandidatePath> present;
    present.reserve(paths.size());
    QStringList refused;
    // Many paths share a folder; each folder is resolved once.
    QHash<QString, std::optional<QString>> resolvedFolders;
    bool moved = false;
    for (const QString& given : paths) {
        if (given.isEmpty()) {
            continue;
        }
        const QString path = PathNames::standardized(given);
        if (!FileSystem::nativePath(path)) {
            Log::write(u"Ephemora cannot put this path on a countdown: "_s + given);
            continue;
        }
        if (path == u"/"_s) {
            refused.append(path);
            continue;
        }
        const QString folder = PathNames::parentPath(path);
        auto known = resolvedFolders.find(folder);
        if (known == resolvedFolders.end()) {
            known = resolvedFolders.insert(folder, FileSystem::resolvePath(folder));
        }
        if (!*known) {
            continue; // its folder is not there, so neither is it
        }
        QString resolved = PathNames::lastComponent(path);
        resolved.prepend(**known == u"/"_s ? **known : **known + u'/');
        // Something must be there, also behind a link: a dangling link names nothing. A link
        // to a folder counts as a folder, while the link itself is what goes on the list.
        const FileKind target = FileSystem::kindFollowingLinks(resolved);
        if (target == FileKind::Missing) {
            continue;
        }
        if (isOwnData(resolved) ||
            (target == FileKind::Directory &&
             isOwnData(FileSystem::resolvePath(resolved).value_or(resolved)))) {
            refused.append(resolved);
            continue;
        }
        // An item listed under the path as it was given (from before its folders were
        // resolved, or through a link since) takes the resolved path.
        if (resolved != path) {
            const qsizetype old = m_index.rowOfPath(path.toUtf8());
            if (old >= 0 && !m_index.containsPath(resolved.toUtf8())) {
                clearFailure(m_items.at(old).id);
                changeItem(old, [&](EphemoraItem& item) { item.path = resolved; });
                moved = true;
            }
        }
        QByteArray key = resolved.toUtf8();
        present.append({std::move(resolved), target == FileKind::Directory, std::move(key), {}});
    }
    if (moved) {
        m_index.rebuild(m_items);
    }
    if (!refused.isEmpty()) {
        for (const QString& path : std::as_const(refused)) {
            Log::write(u"Ephemora will not put its own data on a countdown: "_s + path);
        }
        emit ownDataRefused(refused);
    }
    addCheckedPaths(present, fixedLifespan, applyFileTypeRules);
}

void EphemoraStore::addCheckedPaths(const QList<CandidatePath>& paths,
                                    std::optional<qint64> fixedLifespan, bool applyFileTypeRules)
{
    if (paths.isEmpty()) {
        return;
    }
    const Timestamp addedAt = now();
    const qsizetype firstNewRow = m_items.size();
    const FileTypeMatcher rules(settings().fileTypeRules);
    m_index.reserve(m_items.size() + paths.size());
    QList<EphemoraItem> appended;
    for (const CandidatePath& entry : paths) {
        qint64 lifespan = settings().defaultExpirationMinutes;
        if (fixedLifespan) {
            lifespan = *fixedLifespan;
        } else if (applyFileTypeRules && !entry.isDirectory) {
            lifespan = lifespanFor(entry.path, rules);
        }
        lifespan = std::max<qint64>(lifespan, 1);
        const Timestamp expiresAt = expiryFromNow(lifespan, addedAt);

        QByteArray key = entry.utf8.isEmpty() ? entry.path.toUtf8() : entry.utf8;
        const qsizetype row = m_index.rowOfPath(key);
        if (row >= 0) {
            // Already on the list (or earlier in this call): restart its countdown only.
            if (row >= firstNewRow) {
                EphemoraItem& item = appended[row - firstNewRow];
                item.expiresAt = expiresAt;
                item.fiveMinuteWarningSent = false;
            } else {
                clearFailure(m_items.at(row).id);
                changeItem(row, [&](EphemoraItem& item) {
                    item.expiresAt = expiresAt;
                    item.fiveMinuteWarningSent = false;
                });
            }
            continue;
        }
        EphemoraItem item;
        item.id = EphemoraItem::newId();
        item.path = entry.path;
        item.displayName =
            entry.displayName.isEmpty() ? PathNames::lastComponent(entry.path) : entry.displayName;
        item.addedAt = addedAt;
        item.expiresAt = expiresAt;
        m_index.append(std::move(key), item.id, firstNewRow + appended.size());
        appended.append(std::move(item));
    }
    if (!appended.isEmpty()) {
        const qsizetype last = firstNewRow + appended.size() - 1;
        emit itemsAboutToBeInserted(firstNewRow, last);
        m_items.append(std::move(appended));
        emit itemsInserted(firstNewRow, last);
        emit changed();
    }
    saveSoon();
}

qint64 EphemoraStore::lifespanFor(const QString& path, const FileTypeMatcher& rules) const
{
    const qint64 lifespan = rules.lifespanFor(path).value_or(settings().defaultExpirationMinutes);
    return std::clamp(lifespan, Lifespans::minMinutes, Lifespans::maxMinutes);
}

// --- Expiry -------------------------------------------------------------------------------

void EphemoraStore::deleteExpiredItems()
{
    purgeExpiredRecovery();
    if (settings().pauseAllCountdowns) {
        return;
    }
    // One moment for the whole pass: an item is either disposed of and removed now, or left
    // whole for the next pass.
    const Timestamp passTime = now();
    QList<qsizetype> due;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const EphemoraItem& item = m_items.at(row);
        if (!item.locked && item.isExpired(passTime) && !m_inFlight.contains(item.id)) {
            due.append(row);
        }
    }
    if (!due.isEmpty()) {
        disposeRows(due, passTime);
    }
}

void EphemoraStore::disposeRows(const QList<qsizetype>& rows, std::optional<Timestamp> expiryTime)
{
    const EphemoraSettings& current = settings();
    auto pass = std::make_shared<DisposalPass>(Disposer::modeFor(current), m_services.trash,
                                               expiryTime, current.recoveryRetentionHours,
                                               m_settingsStore.paths().recoveryDirectoryPath());
    pass->attempts().reserve(rows.size());
    for (const qsizetype row : rows) {
        DisposalPass::Attempt attempt;
        attempt.item = m_items.at(row);
        attempt.row = row;
        m_inFlight.insert(attempt.item.id);
        pass->attempts().append(std::move(attempt));
    }
    ++m_passesRunning;
    // Looking at each item (and listing the Recovery folder once) may take a while: not here.
    m_disk.post([pass] { pass->lookAtEntries(); }, [this, pass] { writeAheadAndDispose(pass); });
}

void EphemoraStore::writeAheadAndDispose(const std::shared_ptr<DisposalPass>& pass)
{
    QList<EphemoraItem> moving;
    QList<DisposalPass::Attempt*> movingAttempts;
    bool anyLeaving = false;
    for (DisposalPass::Attempt& attempt : pass->attempts()) {
        const QString& id = attempt.item.id;
        const qsizetype row = indexOfId(id);
        // Locked, given a new time or taken off the list meanwhile: it stays as it is now.
        const std::optional<Timestamp> expiry = pass->expiryTime();
        const bool stillDue =
            row >= 0 &&
            (!expiry || (!m_items.at(row).locked && m_items.at(row).isExpired(*expiry)));
        if (!stillDue) {
            m_inFlight.remove(id);
            continue;
        }
        if (attempt.readiness == Disposer::Readiness::Refused) {
            m_inFlight.remove(id);
            noteFailure(row, attempt.why);
            continue;
        }
        attempt.leaving = true;
        anyLeaving = true;
        if (attempt.readiness == Disposer::Readiness::Ready &&
            pass->mode() == Disposer::Mode::Recovery) {
            moving.append(m_items.at(row));
            movingAttempts.append(&attempt);
        }
    }
    if (!anyLeaving) {
        finishPass(); // only refusals: nothing on disk changes
        return;
    }
    const QList<EphemoraRecoveryItem> planned =
        m_recovery.plan(moving, pass->retentionHours(), pass->namesInRecovery());
    for (qsizetype i = 0; i < movingAttempts.size(); ++i) {
        movingAttempts[i]->record = planned.at(i);
    }
    // Written ahead: the lists as they stand, without any item in flight and with the records
    // of the planned moves, are on disk before a file is touched.
    m_stateFile.cancelPendingSave();
    m_disk.post(
        [pass, statePath = m_settingsStore.paths().stateURL(), items = itemsForDisk(),
         recoveryPath = m_settingsStore.paths().recoveryStateURL(),
         records = m_recovery.records()] {
            pass->writeAhead(statePath, items, recoveryPath, records);
        },
        [this, pass] { disposeWrittenAhead(pass); });
}

void EphemoraStore::disposeWrittenAhead(const std::shared_ptr<DisposalPass>& pass)
{
    if (!pass->wroteAhead()) {
        // Nothing was touched; the next tick saves again and tries again.
        QSet<QUuid> planned;
        for (const DisposalPass::Attempt& attempt : std::as_const(pass->attempts())) {
            m_inFlight.remove(attempt.item.id);
            planned.insert(attempt.record.id);
        }
        m_recovery.drop(planned);
        if (!pass->stateWritten()) {
            m_stateFile.noteSaved(false);
        } else {
            m_stateFile.markForRetry();
            m_recovery.file().noteSaved(false);
        }
        finishPass();
        return;
    }
    m_stateFile.noteSaved(true);
    m_recovery.file().noteSaved(true);
    m_disk.post([pass] { pass->disposeOfFiles(); }, [this, pass] { applyDisposals(pass); });
}

void EphemoraStore::applyDisposals(const std::shared_ptr<DisposalPass>& pass)
{
    const DisposalPass::Outcome outcome = pass->outcome();
    for (const DisposalPass::Attempt& attempt : std::as_const(pass->attempts())) {
        m_inFlight.remove(attempt.item.id);
    }
    for (auto failed = outcome.failed.cbegin(); failed != outcome.failed.cend(); ++failed) {
        if (const qsizetype row = indexOfId(failed.key()); row >= 0) {
            noteFailure(row, failed.value());
        }
    }
    m_recovery.drop(outcome.unusedRecords);
    if (!outcome.gone.isEmpty()) {
        QList<bool> leaving(m_items.size(), false);
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            const QString& id = m_items.at(row).id;
            if (outcome.gone.contains(id)) {
                leaving[row] = true;
                m_failures.remove(id);
            }
        }
        removeRows(leaving);
    }
    if (!outcome.failed.isEmpty() || !outcome.unusedRecords.isEmpty()) {
        saveInBackground(); // the items that stay, without the records of moves that did not happen
    }
    for (const UndoAction& action : outcome.undoable) {
        emit undoAvailable(action);
    }
    finishPass();
}

void EphemoraStore::finishPass()
{
    --m_passesRunning;
    emit expiryPassFinished();
}

QList<EphemoraItem> EphemoraStore::itemsForDisk() const
{
    if (m_inFlight.isEmpty()) {
        return m_items; // shared, not copied
    }
    QList<EphemoraItem> staying;
    staying.reserve(m_items.size());
    for (const EphemoraItem& item : m_items) {
        if (!m_inFlight.contains(item.id)) {
            staying.append(item);
        }
    }
    return staying;
}

void EphemoraStore::noteFailure(qsizetype row, const FsResult& failure)
{
    const EphemoraItem& item = m_items.at(row);
    const auto known = m_failures.constFind(item.id);
    if (known != m_failures.cend() && known->error == failure.error &&
        known->detail == failure.detail) {
        return; // said already, and the row shows it
    }
    m_failures.insert(item.id, failure);
    Log::write(u"Ephemora failed to delete "_s + item.path + u": "_s + failure.message());
    emit itemChanged(row);
    emit changed();
}

void EphemoraStore::clearFailure(const QString& id)
{
    m_failures.remove(id);
}

void EphemoraStore::markWarningSent(const QString& id)
{
    const qsizetype row = indexOfId(id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& item) { item.fiveMinuteWarningSent = true; });
    saveSoon();
}

void EphemoraStore::markWarningWithdrawn(const QString& id)
{
    const qsizetype row = indexOfId(id);
    if (row < 0 || !m_items.at(row).fiveMinuteWarningSent) {
        return;
    }
    changeItem(row, [](EphemoraItem& item) { item.fiveMinuteWarningSent = false; });
    saveSoon();
}

// --- Item operations ----------------------------------------------------------------------

void EphemoraStore::removeFromList(const EphemoraItem& item)
{
    clearFailure(item.id);
    const qsizetype row = indexOfId(item.id);
    std::optional<UndoAction> action;
    if (row >= 0) {
        action = UndoAction{UndoAction::Kind::Removal, m_items.at(row), row, {}, {}};
    }
    removeAllWithId(item.id);
    saveSoon();
    if (action) {
        emit undoAvailable(*action);
    }
}

bool EphemoraStore::deleteNowIsForGood() const
{
    return Disposer::modeFor(settings()) == Disposer::Mode::Delete;
}

void EphemoraStore::reinsert(const EphemoraItem& item, qsizetype row)
{
    if (indexOfId(item.id) >= 0) {
        return;
    }
    row = std::clamp<qsizetype>(row, 0, m_items.size());
    emit itemsAboutToBeInserted(row, row);
    m_items.insert(row, item);
    m_index.rebuild(m_items);
    emit itemsInserted(row, row);
    emit changed();
    saveSoon();
}

void EphemoraStore::undo(const UndoAction& action)
{
    const auto putBack = [this, action](const FsResult& result, const QString& restoredPath) {
        if (!result.ok()) {
            emit undoFailed(action, result);
            return;
        }
        EphemoraItem item = action.item;
        item.path = restoredPath;
        reinsert(item, action.row);
    };
    switch (action.kind) {
    case UndoAction::Kind::Removal:
        reinsert(action.item, action.row);
        return;
    case UndoAction::Kind::DeletionToRecovery:
        m_recovery.restore(action.recordId, putBack);
        return;
    case UndoAction::Kind::DeletionToTrash: {
        struct Restore {
            FsResult result;
            QString placedAt;
        };
        auto work = std::make_shared<Restore>();
        m_disk.post(
            [work, &trash = m_services.trash, action] {
                work->result = trash.restore(action.trashed, action.item.path, &work->placedAt);
            },
            [work, putBack] { putBack(work->result, work->placedAt); });
        return;
    }
    }
}

void EphemoraStore::deleteNow(const EphemoraItem& item)
{
    QList<qsizetype> rows;
    if (m_index.containsId(item.id) && !m_inFlight.contains(item.id)) {
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            if (m_items.at(row).id == item.id) {
                rows.append(row);
            }
        }
    }
    if (rows.isEmpty()) {
        saveSoon();
        return;
    }
    disposeRows(rows, std::nullopt);
}

void EphemoraStore::lockItem(const QString& id)
{
    const qsizetype row = indexOfId(id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& stored) { stored.locked = true; });
    saveSoon();
}

void EphemoraStore::toggleLock(const EphemoraItem& item)
{
    const qsizetype row = indexOfId(item.id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& stored) { stored.locked = !stored.locked; });
    saveSoon();
}

void EphemoraStore::updateExpiration(const EphemoraItem& item, qint64 minutes)
{
    const qsizetype row = indexOfId(item.id);
    if (row < 0) {
        return;
    }
    const Timestamp expiresAt = expiryFromNow(std::max<qint64>(minutes, 1), now());
    clearFailure(item.id);
    changeItem(row, [&](EphemoraItem& stored) {
        stored.expiresAt = expiresAt;
        stored.fiveMinuteWarningSent = false;
    });
    saveSoon();
}

void EphemoraStore::open(const EphemoraItem& item)
{
    m_services.desktop.open(item.path);
}

void EphemoraStore::reveal(const EphemoraItem& item)
{
    m_services.desktop.reveal(item.path);
}

void EphemoraStore::copyFilePath(const EphemoraItem& item)
{
    m_services.desktop.copyText(item.path);
}

void EphemoraStore::copyFolderPath(const EphemoraItem& item)
{
    m_services.desktop.copyText(
        FileSystem::isDirectory(item.path) ? item.path : PathNames::parentPath(item.path));
}

// --- Recovery folder ----------------------------------------------------------------------

FsResult EphemoraStore::moveToRecovery(const EphemoraItem& item)
{
    return m_recovery.moveIn(item, settings().recoveryRetentionHours);
}

QString EphemoraStore::uniqueURL(const QString& path) const
{
    return m_recovery.uniqueURL(path);
}

void EphemoraStore::restoreFromRecovery(const QUuid& id, bool keepCounting)
{
    m_recovery.restore(id, [this, id, keepCounting](const FsResult& result, const QString& path) {
        if (!result.ok()) {
            emit recoveryRestoreFailed(id, result);
            return;
        }
        emit recoveryRestored(id, path);
        if (keepCounting) {
            addFiles({path});
        }
    });
}

void EphemoraStore::deleteFromRecovery(const QUuid& id)
{
    m_recovery.deleteForGood(id);
}

void EphemoraStore::restoreAllFromRecovery()
{
    const QList<EphemoraRecoveryItem> records = m_recovery.records();
    for (const EphemoraRecoveryItem& record : records) {
        restoreFromRecovery(record.id);
    }
}

void EphemoraStore::emptyRecovery()
{
    const QList<EphemoraRecoveryItem> records = m_recovery.records();
    for (const EphemoraRecoveryItem& record : records) {
        m_recovery.deleteForGood(record.id);
    }
}

std::optional<FsResult> EphemoraStore::recoveryFailure(const QUuid& id) const
{
    return m_recovery.failure(id);
}

// --- Auto-clean folders -------------------------------------------------------------------

void EphemoraStore::scanAutoCleanFolders()
{
    // A copy: adding files must not change the rules under our feet.
    const EphemoraSettings current = settings();
    if (current.pauseAllCountdowns) {
        return;
    }
    for (const EphemoraAutoCleanFolderRule& rule : current.autoCleanFolders) {
        if (!rule.enabled || rule.folderPath.isEmpty()) {
            continue;
        }
        // The configured folder may itself be a link (Downloads on another disk): the paths
        // taken from it are made from the folder it leads to.
        const QString configured = PathNames::standardized(rule.folderPath);
        const QString folder = FileSystem::resolvePath(configured).value_or(QString());
        if (folder.isEmpty()) {
            continue;
        }
        if (isOwnData(folder)) {
            if (!m_refusedFolders.contains(folder)) {
                m_refusedFolders.insert(folder);
                Log::write(u"Ephemora will not clean its own data folder: "_s + folder);
            }
            continue;
        }
        if (folder != configured) {
            adoptResolvedFolder(configured, folder);
        }
        const QList<CandidatePath> taken = m_scanner.newFiles(folder, rule, m_index);
        if (!taken.isEmpty()) {
            if (rule.applyFileTypeRules) {
                addCheckedPaths(taken, std::nullopt, true);
            } else {
                addCheckedPaths(taken, rule.lifespanMinutes, false);
            }
        }
    }
}

void EphemoraStore::adoptResolvedFolder(const QString& configured, const QString& resolved)
{
    // Items an older scan took through the link keep their countdown under the path the scan
    // takes now, instead of failing at expiry beside a new item for the same file. Only the
    // folder's own entries, which the scan would take again anyway; once per folder and run.
    const QString key = configured + u'\n' + resolved;
    if (m_adoptedFolders.contains(key)) {
        return;
    }
    m_adoptedFolders.insert(key);
    const QString oldPrefix = configured == u"/"_s ? configured : configured + u'/';
    const QString newPrefix = resolved == u"/"_s ? resolved : resolved + u'/';
    bool adopted = false;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const QString& path = m_items.at(row).path;
        if (!path.startsWith(oldPrefix) || path.indexOf(u'/', oldPrefix.size()) >= 0) {
            continue;
        }
        const QString moved = newPrefix + path.sliced(oldPrefix.size());
        if (m_index.containsPath(moved.toUtf8())) {
            continue;
        }
        changeItem(row, [&](EphemoraItem& item) { item.path = moved; });
        adopted = true;
    }
    if (adopted) {
        m_index.rebuild(m_items);
        saveSoon();
    }
}

void EphemoraStore::addFileTypeRule()
{
    EphemoraSettings changedSettings = settings();
    changedSettings.fileTypeRules.prepend(EphemoraFileTypeRule::newRule());
    setSettings(changedSettings);
}

void EphemoraStore::removeFileTypeRule(const QUuid& id)
{
    EphemoraSettings changedSettings = settings();
    changedSettings.fileTypeRules.removeIf(
        [&](const EphemoraFileTypeRule& rule) { return rule.id == id; });
    setSettings(changedSettings);
}

void EphemoraStore::addAutoCleanFolder(const QString& folderPath)
{
    EphemoraSettings changedSettings = settings();
    const QString path = PathNames::standardized(folderPath);
    if (isOwnData(path) || isOwnData(FileSystem::resolvePath(path).value_or(path))) {
        Log::write(u"Ephemora will not clean its own data folder: "_s + path);
        emit ownDataRefused({path});
        return;
    }
    const bool known = std::any_of(
        changedSettings.autoCleanFolders.cbegin(), changedSettings.autoCleanFolders.cend(),
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.folderPath == path; });
    if (!known) {
        changedSettings.autoCleanFolders.prepend(EphemoraAutoCleanFolderRule::newRule(path, now()));
    }
    setSettings(changedSettings);
}

void EphemoraStore::removeAutoCleanFolder(const QUuid& id)
{
    EphemoraSettings changedSettings = settings();
    changedSettings.autoCleanFolders.removeIf(
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.id == id; });
    setSettings(changedSettings);
}

// --- Theme --------------------------------------------------------------------------------

void EphemoraStore::applyAppTheme(EphemoraTheme theme)
{
    m_services.theme.applyTheme(theme);
}

void EphemoraStore::applyCurrentTheme()
{
    applyAppTheme(settings().theme);
}
