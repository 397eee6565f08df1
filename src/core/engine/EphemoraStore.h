// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/AutoCleanScanner.h"
#include "core/engine/CandidatePath.h"
#include "core/engine/DiskWork.h"
#include "core/engine/ItemIndex.h"
#include "core/engine/RecoveryArea.h"
#include "core/engine/UndoAction.h"
#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/DataFileSaver.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class DisposalPass;
class FileTypeMatcher;
class DesktopServices;
class SettingsStore;
class ThemeApplier;
class TrashService;

// The single owner of the countdown list and the recovery list; every change to either goes
// through here, on the main thread. Views observe the fine-grained signals below (they map
// one to one onto a list model's begin/end notifications); everything else may listen to
// changed().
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
    };

    // Sanitizes the settings, applies the theme, loads both lists (an unreadable file is kept
    // aside and reset to an empty list) and purges expired recovery records.
    EphemoraStore(SettingsStore& settingsStore, Services services, QObject* parent = nullptr);
    ~EphemoraStore() override;

    const QList<EphemoraItem>& items() const { return m_items; }
    const QList<EphemoraRecoveryItem>& recoveryItems() const { return m_recovery.records(); }
    SettingsStore& settingsStore() const { return m_settingsStore; }
    const Clock& clock() const { return m_services.clock; }
    Timestamp now() const;

    // Reads the live settings; writing stores the sanitized form and schedules its save.
    const EphemoraSettings& settings() const;
    void setSettings(const EphemoraSettings& settings);

    // Saving: a save of the item list always writes "state.json" and then "recovery.json". A
    // save that failed is tried again by retryFailedSaves(), which the tick calls.
    void saveSoon();
    // Writes at once, after whatever is still on its way to the disk (for the end of the
    // program); the debounced save and the passes write through the DiskWork.
    void saveNow();
    void saveInBackground();
    void retryFailedSaves();
    void saveRecoverySoon();
    void saveRecoveryNow();
    bool hasPendingSave() const { return m_stateFile.hasPendingSave(); }
    bool hasPendingRecoverySave() const { return m_recovery.file().hasPendingSave(); }

    void purgeExpiredRecovery();

    // Adding. Paths that do not exist are dropped; a path already listed restarts its countdown.
    // The folders above each path are resolved here, once: the item keeps a path without links,
    // which is what its disposal later opens without following any. The program's own data
    // folder, anything in it, any folder holding it and the root are refused.
    void addFiles(const QStringList& paths);
    void addFiles(const QStringList& paths, std::optional<qint64> fixedLifespan,
                  bool applyFileTypeRules);

    // Expiry. The lists on disk stop naming the due items, and the Recovery records of the
    // planned moves are on disk, before any file is touched. A file that cannot be disposed of
    // keeps its item, which says why (disposalFailure) and is tried again at the next pass. With
    // a threaded DiskWork the pass ends later, with expiryPassFinished(); meanwhile its items
    // stay listed and are left out of every save.
    void deleteExpiredItems();
    bool isPassRunning() const { return m_passesRunning > 0; }
    void markWarningSent(const QString& id);
    // Its warning was taken off the screen before the user acted on it: it is owed again.
    void markWarningWithdrawn(const QString& id);

    // Item operations; each finds the stored item by id.
    void removeFromList(const EphemoraItem& item);
    void deleteNow(const EphemoraItem& item);
    void lockItem(const QString& id);
    void toggleLock(const EphemoraItem& item);
    void updateExpiration(const EphemoraItem& item, qint64 minutes);
    void open(const EphemoraItem& item);
    void reveal(const EphemoraItem& item);
    void copyFilePath(const EphemoraItem& item);
    void copyFolderPath(const EphemoraItem& item);

    // Whether Delete now deletes for good (no Recovery folder, no Trash): then it cannot be
    // taken back, and the views ask first.
    bool deleteNowIsForGood() const;
    // Takes back a Remove from list (the item as it was, in its place) or a Delete now (its file
    // back from the Recovery folder or the Trash, and the item with it).
    void undo(const UndoAction& action);

    // The Recovery folder.
    FsResult moveToRecovery(const EphemoraItem& item);
    QString uniqueURL(const QString& path) const;
    // Puts a record's file or folder back where it came from (see RecoveryArea::restore); with
    // keepCounting it goes on the list again as a new item would.
    void restoreFromRecovery(const QUuid& id, bool keepCounting = false);
    void deleteFromRecovery(const QUuid& id);
    void restoreAllFromRecovery();
    void emptyRecovery();
    std::optional<FsResult> recoveryFailure(const QUuid& id) const;

    // Auto-clean folders and rule editing.
    void scanAutoCleanFolders();
    void addFileTypeRule();
    void removeFileTypeRule(const QUuid& id);
    void addAutoCleanFolder(const QString& folderPath);
    void removeAutoCleanFolder(const QUuid& id);

    // Theme.
    void applyAppTheme(EphemoraTheme theme);
    void applyCurrentTheme();

    // The row of the first item with this id, or -1.
    qsizetype indexOfId(const QString& id) const;
    // The row of the first item with exactly this path as listed (standardized, its folders
    // resolved), or -1.
    qsizetype indexOfPath(const QString& path) const;

    // Why the item's file could not be disposed of at its last attempt; kept in memory only.
    std::optional<FsResult> disposalFailure(const QString& id) const;

    // The program's own data: its data folder, what is inside it, a folder that holds it, and
    // the root. path is taken as it stands (resolve it first).
    bool isOwnData(const QString& path) const;

signals:
    // The item list, as a list model needs it. Rows are positions in items().
    void itemsAboutToBeInserted(qsizetype first, qsizetype last);
    void itemsInserted(qsizetype first, qsizetype last);
    void itemsAboutToBeRemoved(qsizetype first, qsizetype last);
    void itemsRemoved(qsizetype first, qsizetype last);
    void itemChanged(qsizetype row);
    void itemsAboutToBeReset();
    void itemsReset();

    void recoveryItemsChanged();
    // A settings value was published (the theme has been applied already).
    void settingsChanged();
    // Any of the above.
    void changed();

    // After each write attempt of "state.json" / "recovery.json"; ok is false on failure.
    void stateSaved(bool ok);
    void recoverySaved(bool ok);

    // Paths that were not added because they are the program's own data (or hold it).
    void ownDataRefused(const QStringList& paths);
    // An expiry pass or a Delete now has applied what happened to its files.
    void expiryPassFinished();
    // A Remove from list or a Delete now that can be taken back with undo().
    void undoAvailable(const UndoAction& action);
    // An undo that could not be done (the file could not be put back).
    void undoFailed(const UndoAction& action, const FsResult& why);
    // A record's file or folder is back, at path.
    void recoveryRestored(const QUuid& id, const QString& path);
    // A restore of the record that did not put it back: the record stays and says why
    // (recoveryFailure), or it is gone because its entry was (ENOENT).
    void recoveryRestoreFailed(const QUuid& id, const FsResult& why);

private:
    void loadItems();
    void addCheckedPaths(const QList<CandidatePath>& paths, std::optional<qint64> fixedLifespan,
                         bool applyFileTypeRules);
    qint64 lifespanFor(const QString& path, const FileTypeMatcher& rules) const;
    void changeItem(qsizetype row, const std::function<void(EphemoraItem&)>& change);
    // Removes the rows whose flag is set, keeping the order of the others.
    void removeRows(const QList<bool>& remove);
    void removeAllWithId(const QString& id);
    // Disposes of the files of the given rows, written ahead: the items are looked at, the
    // lists written without them, their files disposed of (those three through the DiskWork),
    // and then the items whose file is gone leave the list, the others stay with their failure.
    // expiryTime: an expiry pass, whose items must still be due when their turn comes.
    void disposeRows(const QList<qsizetype>& rows, std::optional<Timestamp> expiryTime);
    void writeAheadAndDispose(const std::shared_ptr<DisposalPass>& pass);
    void disposeWrittenAhead(const std::shared_ptr<DisposalPass>& pass);
    void applyDisposals(const std::shared_ptr<DisposalPass>& pass);
    void finishPass();
    // Puts an item back at row (or the end), as it was; nothing when its id is listed.
    void reinsert(const EphemoraItem& item, qsizetype row);
    // The item list as the disk may see it: without the items a pass is disposing of.
    QList<EphemoraItem> itemsForDisk() const;
    void noteFailure(qsizetype row, const FsResult& failure);
    void clearFailure(const QString& id);
    // Moves the items listed under a watched folder's configured path (a link) to the folder
    // it leads to.
    void adoptResolvedFolder(const QString& configured, const QString& resolved);
    Timestamp expiryFromNow(qint64 minutes, Timestamp now) const;

    SettingsStore& m_settingsStore;
    Services m_services;
    ImmediateDiskWork m_immediateDisk;
    DiskWork& m_disk;
    QList<EphemoraItem> m_items;
    ItemIndex m_index;
    RecoveryArea m_recovery;
    AutoCleanScanner m_scanner;
    // "state.json"; declared after the Recovery area, whose file it saves as well.
    DataFileSaver m_stateFile;
    // Ids of the items a pass is disposing of, and how many passes are on their way.
    QSet<QString> m_inFlight;
    int m_passesRunning = 0;
    // The last disposal failure of each item that has one, by id.
    QHash<QString, FsResult> m_failures;
    // The data folder as configured and resolved; see isOwnData().
    QStringList m_ownDataFolders;
    // Auto-clean folders already reported as refused, so that each is logged once.
    QSet<QString> m_refusedFolders;
    // Watched folders whose items were already moved to the resolved path in this run.
    QSet<QString> m_adoptedFolders;
};
