// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/DisposalRunner.h"

#include "core/base/Log.h"
#include "core/engine/DiskWork.h"
#include "core/engine/DisposalPass.h"
#include "core/engine/Disposer.h"
#include "core/engine/ItemList.h"
#include "core/engine/RecoveryArea.h"
#include "core/storage/DataFileSaver.h"
#include "core/storage/SettingsStore.h"

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

DisposalRunner::DisposalRunner(ItemList& list, RecoveryArea& recovery,
                               const SettingsStore& settings, TrashService& trash, DiskWork& disk,
                               DataFileSaver& stateFile, TemporaryJournal* journal, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_recovery(recovery)
    , m_settings(settings)
    , m_trash(trash)
    , m_disk(disk)
    , m_stateFile(stateFile)
    , m_journal(journal)
    , m_ownData(settings.paths().dataFolder())
{
}

void DisposalRunner::disposeExpired(Timestamp passTime)
{
    // One moment for the whole pass: an item is either disposed of and removed now, or left
    // whole for the next pass.
    QList<qsizetype> due;
    for (qsizetype row = 0; row < m_list.size(); ++row) {
        const EphemoraItem& item = m_list.at(row);
        if (!item.locked && item.isExpired(passTime) && !m_inFlight.contains(item.id)) {
            due.append(row);
        }
    }
    if (!due.isEmpty()) {
        disposeRows(due, passTime);
    }
}

void DisposalRunner::disposeNow(const QString& id)
{
    QList<qsizetype> rows;
    if (m_list.lookup().containsId(id) && !m_inFlight.contains(id)) {
        for (qsizetype row = 0; row < m_list.size(); ++row) {
            if (m_list.at(row).id == id) {
                rows.append(row);
            }
        }
    }
    if (rows.isEmpty()) {
        m_stateFile.saveSoon();
        return;
    }
    disposeRows(rows, std::nullopt);
}

bool DisposalRunner::keep(const QString& id)
{
    if (!m_inFlight.contains(id)) {
        return true;
    }
    // Only the pass that holds the item has claimed it; the others note it and never meet it.
    bool inTime = true;
    for (const std::shared_ptr<DisposalPass>& pass : std::as_const(m_passes)) {
        inTime = pass->keep(id) && inTime;
    }
    return inTime;
}

void DisposalRunner::checkAdded(const QList<EphemoraItem>& items)
{
    if (items.isEmpty()) {
        return;
    }
    struct Check {
        QList<EphemoraItem> items;
        // By reason, in the order first met: the names that share it.
        QList<std::pair<FsResult, QStringList>> refused;
    };
    auto check = std::make_shared<Check>();
    check->items = items;
    // Each folder is opened and asked once, as in a pass; the Trash is not asked here.
    auto disposer =
        std::make_shared<Disposer>(Disposer::modeFor(m_settings.settings()), m_trash, m_ownData);
    m_disk.post(
        [check, disposer] {
            for (const EphemoraItem& item : std::as_const(check->items)) {
                OpenedEntry entry;
                FsResult why;
                if (disposer->prepare(item, entry, why) != Disposer::Readiness::Refused) {
                    continue;
                }
                auto same = std::find_if(
                    check->refused.begin(), check->refused.end(),
                    [&why](const auto& known) { return known.first.error == why.error; });
                if (same == check->refused.end()) {
                    check->refused.append({why, {}});
                    same = check->refused.end() - 1;
                }
                same->second.append(item.displayName);
            }
        },
        [this, check] {
            for (const auto& [why, names] : std::as_const(check->refused)) {
                Log::write(u"Ephemora will not be able to remove "_s + names.join(u", "_s) +
                           u": "_s + why.message());
                emit cannotDisposeOfAdded(names, why);
            }
        });
}

std::optional<FsResult> DisposalRunner::failure(const QString& id) const
{
    const auto found = m_failures.constFind(id);
    if (found == m_failures.cend()) {
        return std::nullopt;
    }
    return found.value();
}

void DisposalRunner::disposeRows(const QList<qsizetype>& rows, std::optional<Timestamp> expiryTime)
{
    const EphemoraSettings& current = m_settings.settings();
    auto pass = std::make_shared<DisposalPass>(
        Disposer::modeFor(current), m_trash, expiryTime, current.recoveryRetentionHours,
        m_settings.paths().recoveryDirectoryPath(), m_ownData, m_journal);
    pass->attempts().reserve(rows.size());
    m_inFlight.reserve(m_inFlight.size() + rows.size());
    for (const qsizetype row : rows) {
        DisposalPass::Attempt attempt;
        attempt.item = m_list.at(row);
        attempt.row = row;
        m_inFlight.insert(attempt.item.id);
        pass->attempts().append(std::move(attempt));
    }
    ++m_passesRunning;
    m_passes.append(pass);
    // Looking at each item (and listing the Recovery folder once) may take a while: not here.
    m_disk.post([pass] { pass->lookAtEntries(); }, [this, pass] { writeAheadAndDispose(pass); });
}

void DisposalRunner::writeAheadAndDispose(const std::shared_ptr<DisposalPass>& pass)
{
    QList<EphemoraItem> moving;
    QList<std::optional<FileIdentity>> identities;
    QList<EphemoraItem> trashing;
    QList<FileIdentity> trashIdentities;
    QList<DisposalPass::Attempt*> movingAttempts;
    bool anyLeaving = false;
    for (DisposalPass::Attempt& attempt : pass->attempts()) {
        const QString& id = attempt.item.id;
        const qsizetype row = m_list.rowOfId(id);
        // Locked, given a new time or taken off the list meanwhile: it stays as it is now.
        const std::optional<Timestamp> expiry = pass->expiryTime();
        const bool stillDue =
            row >= 0 && !pass->isKept(id) &&
            (!expiry || (!m_list.at(row).locked && m_list.at(row).isExpired(*expiry)));
        if (!stillDue) {
            m_inFlight.remove(id);
            continue;
        }
        if (attempt.readiness == Disposer::Readiness::Refused) {
            m_inFlight.remove(id);
            noteFailure(row, attempt.why, expiry.has_value());
            continue;
        }
        attempt.leaving = true;
        anyLeaving = true;
        if (attempt.readiness == Disposer::Readiness::Ready &&
            pass->mode() == Disposer::Mode::Recovery) {
            moving.append(m_list.at(row));
            identities.append(attempt.identity);
            movingAttempts.append(&attempt);
        } else if (attempt.readiness == Disposer::Readiness::Ready && attempt.identity) {
            trashing.append(m_list.at(row));
            trashIdentities.append(*attempt.identity);
        }
    }
    if (!anyLeaving) {
        finishPass(pass); // only refusals: nothing on disk changes
        return;
    }
    const QList<EphemoraRecoveryItem> planned =
        m_recovery.plan(moving, pass->retentionHours(), pass->namesInRecovery(), identities);
    for (qsizetype i = 0; i < movingAttempts.size(); ++i) {
        movingAttempts[i]->record = planned.at(i);
    }
    // Every pass into the Trash on its way is in the plan, until the last of them is done.
    const QList<EphemoraRecoveryItem> trashPlan =
        RecoveryArea::planTrashing(trashing, trashIdentities);
    for (const EphemoraRecoveryItem& record : trashPlan) {
        pass->plannedTrashing().insert(record.id);
    }
    m_trashPlan.append(trashPlan);
    // Written ahead: the lists as they stand, without any item in flight and with the records
    // of the planned moves, are on disk before a file is touched.
    m_stateFile.cancelPendingSave();
    m_disk.post(
        [pass, statePath = m_settings.paths().statePath(), items = itemsForDisk(),
         recoveryPath = m_settings.paths().recoveryStatePath(), records = m_recovery.records(),
         planPath = m_settings.paths().trashPlanPath(), plan = m_trashPlan] {
            pass->writeAhead(statePath, items, recoveryPath, records, planPath, plan);
        },
        [this, pass] { disposeWrittenAhead(pass); });
}

void DisposalRunner::disposeWrittenAhead(const std::shared_ptr<DisposalPass>& pass)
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
        finishPass(pass);
        return;
    }
    m_stateFile.noteSaved(true);
    m_recovery.file().noteSaved(true);
    m_disk.post([pass] { pass->disposeOfFiles(); }, [this, pass] { applyDisposals(pass); });
}

void DisposalRunner::applyDisposals(const std::shared_ptr<DisposalPass>& pass)
{
    const DisposalPass::Outcome outcome = pass->outcome();
    if (m_passes.size() == 1) {
        m_inFlight.clear(); // all of them this pass's
    } else {
        for (const DisposalPass::Attempt& attempt : std::as_const(pass->attempts())) {
            m_inFlight.remove(attempt.item.id);
        }
    }
    for (auto failed = outcome.failed.cbegin(); failed != outcome.failed.cend(); ++failed) {
        if (const qsizetype row = m_list.rowOfId(failed.key()); row >= 0) {
            noteFailure(row, failed.value(), pass->expiryTime().has_value());
        }
    }
    m_recovery.drop(outcome.unusedRecords);
    QSet<QUuid> moved;
    for (const DisposalPass::Attempt& attempt : std::as_const(pass->attempts())) {
        if (!attempt.record.id.isNull() && !outcome.unusedRecords.contains(attempt.record.id)) {
            moved.insert(attempt.record.id);
        }
    }
    m_recovery.settle(moved);
    if (!outcome.gone.isEmpty()) {
        QList<bool> leaving(m_list.size(), false);
        for (qsizetype row = 0; row < m_list.size(); ++row) {
            const QString& id = m_list.at(row).id;
            if (outcome.gone.contains(id)) {
                leaving[row] = true;
                m_failures.remove(id);
            }
        }
        m_list.removeFlagged(leaving);
    }
    if (!outcome.failed.isEmpty() || !outcome.unusedRecords.isEmpty() || !outcome.kept.isEmpty()) {
        m_stateFile.saveInBackground(); // the items that stay, without the records of moves that
                                        // did not happen
    }
    for (const UndoAction& action : outcome.undoable) {
        emit undoAvailable(action);
    }
    finishPass(pass);
}

void DisposalRunner::finishPass(const std::shared_ptr<DisposalPass>& pass)
{
    if (!pass->plannedTrashing().isEmpty()) {
        m_trashPlan.removeIf([&](const EphemoraRecoveryItem& record) {
            return pass->plannedTrashing().contains(record.id);
        });
        if (m_trashPlan.isEmpty()) {
            m_disk.post(
                [path = m_settings.paths().trashPlanPath()] { RecoveryArea::clearPlan(path); },
                [] {});
        }
    }
    m_passes.removeOne(pass);
    --m_passesRunning;
    emit passFinished();
}

QList<EphemoraItem> DisposalRunner::itemsForDisk() const
{
    if (m_inFlight.isEmpty()) {
        return m_list.items(); // shared, not copied
    }
    QList<EphemoraItem> staying;
    staying.reserve(m_list.size());
    for (const EphemoraItem& item : m_list.items()) {
        if (!m_inFlight.contains(item.id)) {
            staying.append(item);
        }
    }
    return staying;
}

void DisposalRunner::noteFailure(qsizetype row, const FsResult& failure, bool expiryPass)
{
    const EphemoraItem& item = m_list.at(row);
    const QString id = item.id;
    const auto known = m_failures.constFind(item.id);
    if (known != m_failures.cend() && known->error == failure.error &&
        known->detail == failure.detail) {
        return; // said already, and the row shows it
    }
    m_failures.insert(item.id, failure);
    Log::write(u"Ephemora failed to delete "_s + item.path + u": "_s + failure.message());
    m_list.touch(row);
    if (expiryPass) {
        emit expiryFailed(id);
    }
}
