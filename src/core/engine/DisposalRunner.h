// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/OwnData.h"
#include "core/engine/UndoAction.h"
#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/model/Timestamp.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class DataFileSaver;
class DiskWork;
class DisposalPass;
class ItemList;
class RecoveryArea;
class SettingsStore;
class TemporaryJournal;
class TrashService;

// Disposes of the files of listed items, written ahead, and keeps what a pass has in flight and
// why an item's file could not go.
class DisposalRunner : public QObject {
    Q_OBJECT
public:
    // All must outlive the runner; stateFile is the item list's, which a pass writes ahead.
    // journal, when given, holds the temporaries of moves to another disk.
    DisposalRunner(ItemList& list, RecoveryArea& recovery, const SettingsStore& settings,
                   TrashService& trash, DiskWork& disk, DataFileSaver& stateFile,
                   TemporaryJournal* journal = nullptr, QObject* parent = nullptr);

    // An expiry pass over the items due at passTime that are not locked and not in flight.
    void disposeExpired(Timestamp passTime);
    // Delete now: the item's file goes whatever its time; nothing when it is in flight.
    void disposeNow(const QString& id);

    // Looks (through the DiskWork) whether the files of these new items could be disposed of
    // as the settings stand now; those that could not are told by cannotDisposeOfAdded().
    void checkAdded(const QList<EphemoraItem>& items);

    bool isPassRunning() const { return m_passesRunning > 0; }
    bool isInFlight(const QString& id) const { return m_inFlight.contains(id); }
    // Before a change of the item by the user (a lock, a new time, taking it off the list): a
    // pass that holds the item leaves its file alone and puts it back on the lists. False when
    // its file is being disposed of already: too late, and the change must not be made.
    bool keep(const QString& id);
    // The item list as the disk may see it: without the items a pass is disposing of.
    QList<EphemoraItem> itemsForDisk() const;

    // Why the item's file could not be disposed of at its last attempt; kept in memory only.
    std::optional<FsResult> failure(const QString& id) const;
    void clearFailure(const QString& id) { m_failures.remove(id); }
    // Every failure by id; a copy costs nothing until either side changes.
    const QHash<QString, FsResult>& failures() const { return m_failures; }

signals:
    // A pass (an expiry pass or a Delete now) has applied what happened to its files.
    void passFinished();
    // A Delete now that can be taken back.
    void undoAvailable(const UndoAction& action);
    // An expiry pass could not dispose of the item's file, for a reason not noted for it
    // before; failure() says why. The item stays, and the next pass tries again.
    void expiryFailed(const QString& id);
    // Items just added whose files could not go when their time is up, for this reason: the
    // names of those that share it.
    void cannotDisposeOfAdded(const QStringList& names, const FsResult& why);

private:
    // The items are looked at, the lists written without them, their files disposed of (those
    // three through the DiskWork), and then the items whose file is gone leave the list, the
    // others stay with their failure. expiryTime: an expiry pass, whose items must still be due
    // when their turn comes.
    void disposeRows(const QList<qsizetype>& rows, std::optional<Timestamp> expiryTime);
    void writeAheadAndDispose(const std::shared_ptr<DisposalPass>& pass);
    void disposeWrittenAhead(const std::shared_ptr<DisposalPass>& pass);
    void applyDisposals(const std::shared_ptr<DisposalPass>& pass);
    void finishPass(const std::shared_ptr<DisposalPass>& pass);
    void noteFailure(qsizetype row, const FsResult& failure, bool expiryPass);

    ItemList& m_list;
    RecoveryArea& m_recovery;
    const SettingsStore& m_settings;
    TrashService& m_trash;
    DiskWork& m_disk;
    DataFileSaver& m_stateFile;
    TemporaryJournal* m_journal;
    const OwnData m_ownData;
    // Ids of the items a pass is disposing of, and how many passes are on their way.
    QSet<QString> m_inFlight;
    int m_passesRunning = 0;
    QList<std::shared_ptr<DisposalPass>> m_passes; // on their way
    // What the passes into the Trash on their way are about to trash, as written ahead.
    QList<EphemoraRecoveryItem> m_trashPlan;
    // The last disposal failure of each item that has one, by id.
    QHash<QString, FsResult> m_failures;
};
