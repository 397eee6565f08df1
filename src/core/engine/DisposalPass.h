// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/TrashService.h"
#include "core/engine/Disposer.h"
#include "core/engine/UndoAction.h"
#include "core/files/OpenedEntry.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// One expiry pass, or one Delete now, on its way: the items it takes, what it found at each of
// their paths, and what became of their files. Its three steps that touch the disk (looking at
// the entries, writing the lists ahead, disposing of the files) run on the DiskWork's thread and
// touch nothing but the pass; the store decides between them, on its own thread, which items
// still go and what the lists on disk say.
class DisposalPass {
public:
    struct Attempt {
        EphemoraItem item;
        qsizetype row = 0; // where it was, for an undo
        OpenedEntry entry;
        Disposer::Readiness readiness = Disposer::Readiness::Refused;
        FsResult why;         // of a refusal
        bool leaving = false; // written ahead as gone from the list
        bool kept = false;    // kept by the user before its file was touched: it stays
        std::optional<FileIdentity> identity; // of the entry as it was looked at
        EphemoraRecoveryItem record;
        FsResult outcome;
        bool keepRecord = false;
        TrashedEntry trashed;
    };

    // What the store applies once the files are dealt with.
    struct Outcome {
        QSet<QString> gone;              // ids that leave the list
        QSet<QUuid> unusedRecords;       // records of moves that did not happen
        QSet<QString> kept;              // ids the user kept in time: back on the lists
        QHash<QString, FsResult> failed; // ids whose file stays, and why
        QList<UndoAction> undoable;      // for a Delete now
    };

    // expiryTime: an expiry pass, whose items must still be due when the lists are written;
    // none for a Delete now.
    DisposalPass(Disposer::Mode mode, TrashService& trash, std::optional<Timestamp> expiryTime,
                 qint64 retentionHours, QString recoveryFolder, OwnData ownData,
                 TemporaryJournal* journal = nullptr);

    Disposer::Mode mode() const { return m_disposer.mode(); }
    std::optional<Timestamp> expiryTime() const { return m_expiryTime; }
    qint64 retentionHours() const { return m_retentionHours; }
    QList<Attempt>& attempts() { return m_attempts; }
    const QList<Attempt>& attempts() const { return m_attempts; }
    const std::optional<QSet<QString>>& namesInRecovery() const { return m_namesInRecovery; }

    // On the DiskWork's thread, in this order.
    void lookAtEntries();
    // Both lists, flushed; nothing is touched when either fails.
    // planPath and plan, in Trash mode: what is about to be trashed, written first.
    void writeAhead(const QString& statePath, const QList<EphemoraItem>& items,
                    const QString& recoveryPath, const QList<EphemoraRecoveryItem>& records,
                    const QString& planPath = {}, const QList<EphemoraRecoveryItem>& plan = {});
    void disposeOfFiles();

    // From the store's thread while the pass runs: the user locked the item, gave it a new time
    // or took it off the list. True when that comes before its file is touched, which then
    // stays; false when its file is being disposed of or is gone already.
    bool keep(const QString& id);
    bool isKept(const QString& id) const;

    // The ids of this pass's records in the Trash plan.
    QSet<QUuid>& plannedTrashing() { return m_plannedTrashing; }

    bool stateWritten() const { return m_stateWritten; }
    bool wroteAhead() const { return m_recoveryWritten; }

    Outcome outcome() const;

private:
    // On the DiskWork's thread, right before the file of the attempt at index is touched: false
    // when its item was kept.
    bool claim(qsizetype index);
    // Whether a leaving attempt of the item has been claimed; under m_claims.
    bool isClaimed(const QString& id);

    Disposer m_disposer;
    std::optional<Timestamp> m_expiryTime;
    qint64 m_retentionHours;
    QString m_recoveryFolder; // set in Recovery mode: listed once for the free names
    QList<Attempt> m_attempts;
    std::optional<QSet<QString>> m_namesInRecovery;
    QSet<QUuid> m_plannedTrashing;
    bool m_stateWritten = false;
    bool m_recoveryWritten = false;
    // The attempts are claimed in order, so one number tells which are: no set of ids to grow
    // and hash on the DiskWork's thread for every file.
    mutable std::mutex m_claims;
    QSet<QString> m_kept;        // guarded by m_claims
    qsizetype m_claimedUpTo = 0; // guarded by m_claims: the attempts before it are claimed
    // The first leaving attempt of each item, made when the user first changes an item while
    // files are being disposed of; guarded by m_claims.
    QHash<QString, qsizetype> m_firstLeaving;
};
