// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/EphemoraStore.h"

#include "core/base/Log.h"
#include "core/desktop/TrashService.h"
#include "core/engine/DiskWork.h"
#include "core/engine/Disposer.h"
#include "core/model/Clock.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

EphemoraStore::EphemoraStore(SettingsStore& settingsStore, Services services, QObject* parent)
    : QObject(parent)
    , m_settingsStore(settingsStore)
    , m_services(services)
    , m_disk(services.disk ? *services.disk : m_immediateDisk)
    , m_recovery(settingsStore.paths(), services.clock, m_disk, services.journal)
    , m_stateFile(settingsStore.paths().statePath(), u"Ephemora state save failed: "_s, saveDelay,
                  m_disk,
                  [this]() -> DataFileSaver::Encode {
                      return [items = m_disposals.itemsForDisk()] {
                          return EphemoraJson::encodeItems(items);
                      };
                  })
    , m_disposals(m_list, m_recovery, settingsStore, services.trash, m_disk, m_stateFile,
                  services.journal)
    , m_admission(m_list, settingsStore, services.clock, m_disposals, m_stateFile)
    , m_autoClean(m_list, m_admission, settingsStore, m_stateFile)
{
    // A state save always carries the recovery list with it: moving an item into the Recovery
    // folder relies on that.
    m_stateFile.alsoSave(m_recovery.file());
    connect(&m_stateFile, &DataFileSaver::saved, this, &EphemoraStore::stateSaved);
    connect(&m_recovery.file(), &DataFileSaver::saved, this, &EphemoraStore::recoverySaved);
    connect(&m_list, &ItemList::changed, this, &EphemoraStore::changed);
    connect(&m_recovery, &RecoveryArea::changed, this, [this] {
        emit recoveryItemsChanged();
        emit changed();
    });
    connect(&m_disposals, &DisposalRunner::passFinished, this, &EphemoraStore::expiryPassFinished);
    connect(&m_disposals, &DisposalRunner::undoAvailable, this, &EphemoraStore::undoAvailable);

    m_settingsStore.update(m_settingsStore.settings());
    m_paused = settings().pauseAllCountdowns;
    connect(&m_settingsStore, &SettingsStore::settingsChanged, this,
            &EphemoraStore::onSettingsPublished);
    m_settingsStore.followTheme(&services.theme);

    loadItems();
    m_recovery.load();
    takeBackUnmovedItems();
    m_recovery.purgeExpired();
}

void EphemoraStore::takeBackUnmovedItems()
{
    // A crash between writing a pass ahead and moving its files left their records, and the
    // items off the list: those whose very entry is still where it was are due again.
    QList<EphemoraItem> unmoved = m_recovery.takeBackUnmoved();
    const QString trashPlan = m_settingsStore.paths().trashPlanPath();
    unmoved.append(RecoveryArea::takeBackUntrashed(trashPlan, now()));
    QList<EphemoraItem> back;
    QList<QByteArray> keys;
    QSet<QByteArray> seen;
    for (EphemoraItem& item : unmoved) {
        QByteArray key = item.path.toUtf8();
        if (m_list.lookup().containsPath(key) || seen.contains(key) ||
            m_admission.isOwnData(item.path)) {
            continue;
        }
        seen.insert(key);
        keys.append(std::move(key));
        back.append(std::move(item));
    }
    if (!back.isEmpty()) {
        Log::write(u"Ephemora put %1 items an interrupted run left in place back on the list"_s.arg(
            back.size()));
        m_list.append(std::move(back), std::move(keys));
    }
    // The state file carries the records with it; the plan goes only once they are saved.
    if (unmoved.isEmpty() || m_stateFile.saveNow()) {
        m_disk.post([trashPlan] { RecoveryArea::clearPlan(trashPlan); }, [] {});
    }
}

EphemoraStore::~EphemoraStore()
{
    // What is on its way calls back into the store's parts: let it land first.
    m_disk.drain();
    m_settingsStore.followTheme(nullptr);
}

void EphemoraStore::onSettingsPublished()
{
    const bool paused = settings().pauseAllCountdowns;
    if (m_paused && !paused) {
        giveLeadTimeAfterPause();
    }
    m_paused = paused;
    emit settingsChanged();
    emit changed();
}

void EphemoraStore::giveLeadTimeAfterPause()
{
    const Timestamp resumedAt = now();
    const Timestamp expiresAt = resumedAt + std::chrono::minutes(settings().notifyBeforeMinutes);
    bool moved = false;
    for (qsizetype row = 0; row < m_list.size(); ++row) {
        const EphemoraItem& item = m_list.at(row);
        if (item.locked || item.expiresAt > resumedAt) {
            continue;
        }
        m_list.change(row, [expiresAt](EphemoraItem& stored) {
            stored.expiresAt = expiresAt;
            stored.fiveMinuteWarningSent = false;
        });
        moved = true;
    }
    if (moved) {
        saveSoon();
    }
}

Timestamp EphemoraStore::now() const
{
    return m_services.clock.now();
}

const EphemoraSettings& EphemoraStore::settings() const
{
    return m_settingsStore.settings();
}

void EphemoraStore::loadItems()
{
    const QString path = m_settingsStore.paths().statePath();
    if (auto loaded = DataFile::load(path, now(), [](QByteArrayView json, QString* error) {
            return EphemoraJson::decodeItems(json, error);
        })) {
        // A list edited by hand, written by an older version or brought from elsewhere may name
        // the program's own data, the home folder or the root: never on a countdown.
        const qsizetype listed = loaded->size();
        loaded->removeIf([this](const EphemoraItem& item) {
            if (!m_admission.isOwnData(item.path)) {
                return false;
            }
            Log::write(u"Ephemora dropped its own data from the list: "_s + item.path);
            return true;
        });
        const bool dropped = loaded->size() != listed;
        m_list.reset(std::move(*loaded));
        if (dropped) {
            saveSoon();
        }
        return;
    }
    // Only this file: the recovery list is not loaded yet.
    m_disk.post(
        [path] {
            DataFile::save(path, EphemoraJson::encodeItems({}), u"Ephemora state save failed: "_s);
        },
        [] {});
}

void EphemoraStore::retryFailedSaves()
{
    // A state save writes the recovery list too.
    if (!m_stateFile.retryFailedSave()) {
        m_recovery.file().retryFailedSave();
    }
    m_settingsStore.retryFailedSave();
}

void EphemoraStore::deleteExpiredItems()
{
    m_recovery.purgeExpired();
    if (settings().pauseAllCountdowns) {
        return;
    }
    m_disposals.disposeExpired(now());
}

void EphemoraStore::markWarningSent(const QString& id)
{
    const qsizetype row = m_list.rowOfId(id);
    if (row < 0) {
        return;
    }
    m_list.change(row, [](EphemoraItem& item) { item.fiveMinuteWarningSent = true; });
    saveSoon();
}

void EphemoraStore::markWarningWithdrawn(const QString& id)
{
    const qsizetype row = m_list.rowOfId(id);
    if (row < 0 || !m_list.at(row).fiveMinuteWarningSent) {
        return;
    }
    m_list.change(row, [](EphemoraItem& item) { item.fiveMinuteWarningSent = false; });
    saveSoon();
}

bool EphemoraStore::mayChange(qsizetype row)
{
    if (m_disposals.keep(m_list.at(row).id)) {
        return true;
    }
    emit changeTooLate(m_list.at(row));
    return false;
}

bool EphemoraStore::removeFromList(const EphemoraItem& item)
{
    const qsizetype row = m_list.rowOfId(item.id);
    if (row >= 0 && !mayChange(row)) {
        return false;
    }
    m_disposals.clearFailure(item.id);
    std::optional<UndoAction> action;
    if (row >= 0) {
        action = UndoAction{UndoAction::Kind::Removal, m_list.at(row), row, {}, {}};
    }
    m_list.removeAllWithId(item.id);
    saveSoon();
    if (action) {
        emit undoAvailable(*action);
    }
    return true;
}

QSet<QString> EphemoraStore::removeManyFromList(const QStringList& ids)
{
    QSet<QString> refused;
    QStringList removed;
    removed.reserve(ids.size());
    QList<UndoAction> actions;
    actions.reserve(ids.size());
    for (const QString& id : ids) {
        const qsizetype row = m_list.rowOfId(id);
        if (row >= 0 && !mayChange(row)) {
            refused.insert(id);
            continue;
        }
        m_disposals.clearFailure(id);
        removed.append(id);
        if (row >= 0) {
            actions.append(UndoAction{UndoAction::Kind::Removal, m_list.at(row), row, {}, {}});
        }
    }
    m_list.removeAllWithIds(removed);
    saveSoon();
    for (const UndoAction& action : std::as_const(actions)) {
        emit undoAvailable(action);
    }
    return refused;
}

void EphemoraStore::deleteNow(const EphemoraItem& item)
{
    m_disposals.disposeNow(item.id);
}

bool EphemoraStore::deleteNowIsForGood() const
{
    return Disposer::modeFor(settings()) == Disposer::Mode::Delete;
}

void EphemoraStore::reinsert(const EphemoraItem& item, qsizetype row)
{
    if (m_list.rowOfId(item.id) >= 0) {
        return;
    }
    m_list.insert(item, row);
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

bool EphemoraStore::lockItem(const QString& id)
{
    const qsizetype row = m_list.rowOfId(id);
    if (row < 0) {
        return true;
    }
    if (!mayChange(row)) {
        return false;
    }
    m_list.change(row, [](EphemoraItem& stored) { stored.locked = true; });
    saveSoon();
    return true;
}

bool EphemoraStore::toggleLock(const EphemoraItem& item)
{
    const qsizetype row = m_list.rowOfId(item.id);
    if (row < 0) {
        return true;
    }
    if (!mayChange(row)) {
        return false;
    }
    m_list.change(row, [](EphemoraItem& stored) { stored.locked = !stored.locked; });
    saveSoon();
    return true;
}

bool EphemoraStore::updateExpiration(const EphemoraItem& item, qint64 minutes)
{
    const qsizetype row = m_list.rowOfId(item.id);
    if (row < 0) {
        return true;
    }
    if (!mayChange(row)) {
        return false;
    }
    const Timestamp expiresAt = now() + std::chrono::minutes(std::max<qint64>(minutes, 1));
    m_disposals.clearFailure(item.id);
    m_list.change(row, [&](EphemoraItem& stored) {
        stored.expiresAt = expiresAt;
        stored.fiveMinuteWarningSent = false;
    });
    saveSoon();
    return true;
}

void EphemoraStore::restoreAndKeepCounting(const QUuid& recordId)
{
    m_recovery.restore(recordId, [this](const FsResult& result, const QString& path) {
        if (result.ok()) {
            m_admission.addFiles({path});
        }
    });
}
