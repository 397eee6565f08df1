// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/DisposalPass.h"

#include "core/engine/RecoveryArea.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

DisposalPass::DisposalPass(Disposer::Mode mode, TrashService& trash,
                           std::optional<Timestamp> expiryTime, qint64 retentionHours,
                           QString recoveryFolder, OwnData ownData, TemporaryJournal* journal)
    : m_disposer(mode, trash, std::move(ownData), journal)
    , m_expiryTime(expiryTime)
    , m_retentionHours(retentionHours)
    , m_recoveryFolder(mode == Disposer::Mode::Recovery ? std::move(recoveryFolder) : QString())
{
}

void DisposalPass::lookAtEntries()
{
    for (Attempt& attempt : m_attempts) {
        attempt.readiness =
            m_disposer.prepare(attempt.item, attempt.entry, attempt.why,
                               mode() != Disposer::Mode::Delete ? &attempt.identity : nullptr);
    }
    if (!m_recoveryFolder.isEmpty()) {
        m_namesInRecovery = RecoveryArea::listNames(m_recoveryFolder);
    }
}

void DisposalPass::writeAhead(const QString& statePath, const QList<EphemoraItem>& items,
                              const QString& recoveryPath,
                              const QList<EphemoraRecoveryItem>& records, const QString& planPath,
                              const QList<EphemoraRecoveryItem>& plan)
{
    if (!plan.isEmpty()) {
        // Before the items leave the list: a crash then finds them on one or the other.
        if (!DataFile::save(planPath, EphemoraJson::encodeRecoveryItems(plan),
                            u"Ephemora trash plan save failed: "_s)
                 .ok()) {
            return;
        }
    }
    m_stateWritten = DataFile::save(statePath, EphemoraJson::encodeItems(items),
                                    u"Ephemora state save failed: "_s)
                         .ok();
    m_recoveryWritten =
        m_stateWritten && DataFile::save(recoveryPath, EphemoraJson::encodeRecoveryItems(records),
                                         u"Ephemora recovery save failed: "_s)
                              .ok();
}

void DisposalPass::disposeOfFiles()
{
    if (!m_recoveryWritten) {
        return;
    }
    for (qsizetype index = 0; index < m_attempts.size(); ++index) {
        Attempt& attempt = m_attempts[index];
        if (attempt.leaving && !claim(index)) {
            attempt.kept = true;
            continue;
        }
        if (attempt.leaving && attempt.readiness == Disposer::Readiness::Ready) {
            attempt.outcome = m_disposer.dispose(attempt.item, attempt.entry, &attempt.record,
                                                 &attempt.keepRecord, &attempt.trashed);
        }
    }
}

bool DisposalPass::keep(const QString& id)
{
    const std::lock_guard lock(m_claims);
    if (isClaimed(id)) {
        return false;
    }
    m_kept.insert(id);
    return true;
}

bool DisposalPass::isClaimed(const QString& id)
{
    if (m_claimedUpTo == 0) {
        return false;
    }
    // Which attempts leave was settled before the first claim, and no longer changes.
    if (m_firstLeaving.isEmpty()) {
        m_firstLeaving.reserve(m_attempts.size());
        for (qsizetype index = 0; index < m_attempts.size(); ++index) {
            const Attempt& attempt = m_attempts.at(index);
            if (attempt.leaving && !m_firstLeaving.contains(attempt.item.id)) {
                m_firstLeaving.insert(attempt.item.id, index);
            }
        }
    }
    const auto found = m_firstLeaving.constFind(id);
    return found != m_firstLeaving.cend() && *found < m_claimedUpTo;
}

bool DisposalPass::isKept(const QString& id) const
{
    const std::lock_guard lock(m_claims);
    return m_kept.contains(id);
}

bool DisposalPass::claim(qsizetype index)
{
    const std::lock_guard lock(m_claims);
    if (m_kept.contains(m_attempts.at(index).item.id)) {
        return false;
    }
    m_claimedUpTo = index + 1;
    return true;
}

DisposalPass::Outcome DisposalPass::outcome() const
{
    Outcome result;
    result.gone.reserve(m_attempts.size());
    for (const Attempt& attempt : m_attempts) {
        if (!attempt.leaving) {
            continue;
        }
        const QString& id = attempt.item.id;
        if (attempt.kept) {
            result.kept.insert(id);
            if (!attempt.record.id.isNull()) {
                result.unusedRecords.insert(attempt.record.id);
            }
            continue;
        }
        // Gone by now is as good as disposed of.
        const bool wasGone =
            attempt.readiness == Disposer::Readiness::Gone || attempt.outcome.error == ENOENT;
        if (!wasGone && !attempt.outcome.ok()) {
            result.failed.insert(id, attempt.outcome);
            if (!attempt.keepRecord && !attempt.record.id.isNull()) {
                result.unusedRecords.insert(attempt.record.id);
            }
            continue;
        }
        result.gone.insert(id);
        if (wasGone && !attempt.record.id.isNull()) {
            result.unusedRecords.insert(attempt.record.id); // nothing moved under that name
        }
        // A Delete now can be taken back, from where its file went.
        if (m_expiryTime || mode() == Disposer::Mode::Delete) {
            continue;
        }
        UndoAction action{UndoAction::Kind::Removal, attempt.item, attempt.row, {}, {}};
        if (!wasGone && mode() == Disposer::Mode::Recovery) {
            action.kind = UndoAction::Kind::DeletionToRecovery;
            action.recordId = attempt.record.id;
        } else if (!wasGone) {
            action.kind = UndoAction::Kind::DeletionToTrash;
            action.trashed = attempt.trashed;
        }
        result.undoable.append(std::move(action));
    }
    return result;
}
