// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/DesktopServices.h"
#include "core/engine/AutoCleanScanner.h"
#include "core/engine/DiskWork.h"
#include "core/engine/DisposalRunner.h"
#include "core/engine/ItemAdmission.h"
#include "core/engine/ItemList.h"
#include "core/engine/RecoveryArea.h"
#include "core/engine/UndoAction.h"
#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/DataFileSaver.h"
#include "core/storage/SettingsStore.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

class Clock;
class ThemeApplier;
class TrashService;

// Owns the countdown list and the Recovery folder with the parts that work on them, wires them
// together, and does the item operations that take more than one part; on the main thread.
class EphemoraStore : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{300};
    static constexpr std::chrono::milliseconds recoverySaveDelay = RecoveryArea::saveDelay;

    // The desktop services the store calls; all must outlive the store.
    struct Services {
        const Clock& clock;
        TrashService& trash;
        DesktopServices& desktop;
        ThemeApplier& theme;
        // Where the file work runs; none: at once, on the caller's thread.
        DiskWork* disk = nullptr;
        // The data folder owner's journal of the temporaries of moves to another disk; none:
        // they go unrecorded (a store on a folder it does not own, the tests').
        TemporaryJournal* journal = nullptr;
    };

    // Sanitizes the settings, applies the theme, loads both lists (an unreadable file is kept
    // aside and reset to an empty list) and purges expired recovery records.
    EphemoraStore(SettingsStore& settingsStore, Services services, QObject* parent = nullptr);
    ~EphemoraStore() override;

    ItemList& list() { return m_list; }
    const ItemList& list() const { return m_list; }
    const QList<EphemoraItem>& items() const { return m_list.items(); }
    ItemAdmission& admission() { return m_admission; }
    DisposalRunner& disposals() { return m_disposals; }
    const DisposalRunner& disposals() const { return m_disposals; }
    RecoveryArea& recovery() { return m_recovery; }
    const RecoveryArea& recovery() const { return m_recovery; }
    AutoCleanScanner& autoClean() { return m_autoClean; }
    SettingsStore& settingsStore() const { return m_settingsStore; }
    const EphemoraSettings& settings() const;
    DesktopServices& desktop() const { return m_services.desktop; }
    const Clock& clock() const { return m_services.clock; }
    Timestamp now() const;

    // Saving: a save of the item list always writes "state.json" and then "recovery.json". A
    // save that failed is tried again by retryFailedSaves(), which the tick calls.
    void saveSoon() { m_stateFile.saveSoon(); }
    // Writes at once, after whatever is still on its way to the disk (for the end of the
    // program); the debounced save and the passes write through the DiskWork.
    void saveNow() { m_stateFile.saveNow(); }
    void saveInBackground() { m_stateFile.saveInBackground(); }
    void retryFailedSaves();
    bool hasPendingSave() const { return m_stateFile.hasPendingSave(); }
    // Either list has a change the disk has not got (once the file work is done).
    bool hasUnsavedChanges() const
    {
        return m_stateFile.needsSave() || m_recovery.file().needsSave();
    }
    // Waits for what is on its way to the disk, and for what its answers start.
    void finishDiskWork() { m_disk.drain(); }
    // The program is ending: what works on the store in steps stops where it is (closing), so
    // that the lists saved next are the last ones.
    void close() { emit closing(); }

    // Expiry. The lists on disk stop naming the due items, and the Recovery records of the
    // planned moves are on disk, before any file is touched. A file that cannot be disposed of
    // keeps its item, which says why (disposals().failure) and is tried again at the next pass.
    // With a threaded DiskWork the pass ends later, with expiryPassFinished(); meanwhile its
    // items stay listed and are left out of every save.
    void deleteExpiredItems();
    void markWarningSent(const QString& id);
    // Its warning was taken off the screen before the user acted on it: it is owed again.
    void markWarningWithdrawn(const QString& id);

    // Item operations; each finds the stored item by id. The changes a user makes hold also
    // for an item a pass has in flight, whose file then stays; once its file is being disposed
    // of it is too late: such a change is refused (false, with changeTooLate), nothing changes.
    bool removeFromList(const EphemoraItem& item);
    // The items of these ids, in one change of the list; each can be taken back. Returns the
    // ids refused as too late, as removeFromList would.
    QSet<QString> removeManyFromList(const QStringList& ids);
    void deleteNow(const EphemoraItem& item);
    bool lockItem(const QString& id);
    bool toggleLock(const EphemoraItem& item);
    bool updateExpiration(const EphemoraItem& item, qint64 minutes);

    // Whether Delete now deletes for good (no Recovery folder, no Trash): then it cannot be
    // taken back, and the views ask first.
    bool deleteNowIsForGood() const;
    // Takes back a Remove from list (the item as it was, in its place) or a Delete now (its file
    // back from the Recovery folder or the Trash, and the item with it).
    void undo(const UndoAction& action);
    // Puts a record's file or folder back (see RecoveryArea::restore) and on the list again, as
    // a new item would be.
    void restoreAndKeepCounting(const QUuid& recordId);

signals:
    void closing();
    void recoveryItemsChanged();
    // A settings value was published (the theme has been applied already).
    void settingsChanged();
    // Any change of the items, the records or the settings.
    void changed();

    // After each write attempt of "state.json" / "recovery.json"; ok is false on failure.
    void stateSaved(bool ok);
    void recoverySaved(bool ok);

    // An expiry pass or a Delete now has applied what happened to its files.
    void expiryPassFinished();
    // A Remove from list or a Delete now that can be taken back with undo().
    void undoAvailable(const UndoAction& action);
    // A change of the item was refused: its file is being disposed of at this moment.
    void changeTooLate(const EphemoraItem& item);
    // An undo that could not be done (the file could not be put back).
    void undoFailed(const UndoAction& action, const FsResult& why);

private:
    void loadItems();
    void takeBackUnmovedItems();
    // Whether the user's change of the item at row may be made (see removeFromList).
    bool mayChange(qsizetype row);
    // Puts an item back at row (or the end), as it was; nothing when its id is listed.
    void reinsert(const EphemoraItem& item, qsizetype row);
    void onSettingsPublished();
    // Countdowns go on again: what fell due meanwhile gets the warning lead time from now, so
    // that it is warned before it goes instead of going at once.
    void giveLeadTimeAfterPause();

    SettingsStore& m_settingsStore;
    Services m_services;
    ImmediateDiskWork m_immediateDisk;
    DiskWork& m_disk;
    ItemList m_list;
    RecoveryArea m_recovery;
    // "state.json"; declared after the Recovery area, whose file it saves as well.
    DataFileSaver m_stateFile;
    DisposalRunner m_disposals;
    ItemAdmission m_admission;
    AutoCleanScanner m_autoClean;
    // As last published, to tell a resume.
    bool m_paused = false;
};
