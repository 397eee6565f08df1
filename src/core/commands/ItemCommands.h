// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class EphemoraStore;
struct FsResult;

// The operations scripts use, on a store: what the running program does for a call on its
// D-Bus interface, and what a command line run on the data folder does without it. Both go
// through here so that they act and answer alike.
//
// Every path is checked as any other input is: absolute, with a UTF-8 form and no NUL. Apart
// from add(), an operation acts only on what is listed (an item, a Recovery record), found by
// its path as listed, or as the path reads once the folders above it are resolved, the way
// adding lists it. Nothing acts on the program's own data.
class ItemCommands : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const PathOutcome& outcome)>;
    using ReportDone = std::function<void(const CommandReport& report)>;

    explicit ItemCommands(EphemoraStore& store, QObject* parent = nullptr);
    ~ItemCommands() override;

    // minutes: a fixed lifespan; none: the file-type rules or the default, as for a drop.
    PathOutcome add(const QString& path, std::optional<qint64> minutes);
    // Each path's outcome, in order; the list changes once for all of them.
    QList<PathOutcome> add(const QStringList& paths, std::optional<qint64> minutes);
    PathOutcome lock(const QString& path);
    PathOutcome unlock(const QString& path);
    PathOutcome retime(const QString& path, qint64 minutes);
    PathOutcome remove(const QString& path);
    // Each path's outcome, in order; the list changes once for all of them.
    QList<PathOutcome> remove(const QStringList& paths);
    // Disposes of the item's file as the panel's Delete now does; done() hears once the file
    // is gone, or why it is not (the item then stays listed). With the store's file work
    // running elsewhere that is later; without, before this returns.
    void deleteNow(const QString& path, Done done);
    // Puts back every record that came from path (or lies at it); done() hears where each went,
    // or why one could not.
    void restore(const QString& path, Done done);
    void setPaused(bool paused);

    QList<ListedItem> list() const;
    // The list as it is now, to be made on any thread: the items and their failures are shared,
    // not copied, until the store changes them.
    std::function<QList<ListedItem>()> listLater() const;
    QList<ListedRecord> recovery() const;
    StoreStatus status() const;

    // The whole request, path by path in the order given; done() gets the report once every
    // path has its outcome. A long request goes in slices of about sliceTime() each, and the
    // event loop turns between them: the program keeps answering meanwhile, and what it is
    // asked then sees the lists as the slices so far left them. Once the store closes, or this
    // is destroyed, the rest is not done and done() is not called.
    void run(const CommandRequest& request, ReportDone done);

    static constexpr std::chrono::milliseconds defaultSliceTime{10};
    std::chrono::nanoseconds sliceTime() const { return m_sliceTime; }
    // At least one path (or one group of paths done together) goes in each slice.
    void setSliceTime(std::chrono::nanoseconds time) { m_sliceTime = time; }

    static bool isLifespan(qint64 minutes);

private:
    struct Found {
        qsizetype row = -1;
        PathOutcome outcome;
    };
    // Folders resolved for the paths of one slice: many paths share a folder.
    using ResolvedFolders = QHash<QString, std::optional<QString>>;
    // The item listed under path, or the outcome that says why there is none.
    Found findItem(const QString& path, ResolvedFolders& folders) const;
    Found findItem(const QString& path) const;
    // The path as given and as adding would list it (its folders resolved), when it is one.
    static QStringList listedForms(const QString& standardized, ResolvedFolders& folders);
    static std::optional<PathOutcome::Status> checkPath(const QString& path);
    static PathOutcome failed(PathOutcome outcome, const FsResult& why);
    static PathOutcome tooLate(PathOutcome outcome);
    // The operations on the item found.
    PathOutcome lock(const Found& found);
    PathOutcome unlock(const Found& found);
    PathOutcome retime(const Found& found, qint64 minutes);

    // The parts of run(): the actions on the lists as a whole, and those on each path.
    CommandReport runWithoutPaths(CommandAction action);
    QList<PathOutcome> remove(const QList<Found>& items);
    // A request on paths under way.
    struct PathRun;
    // The paths of the run from where the last slice stopped, until the slice's time is spent.
    void runSlice(const std::shared_ptr<PathRun>& run);
    // One step of a slice: the path the run is at, or a group of paths from there that change
    // the list once; returns how many paths it took.
    qsizetype runStep(const std::shared_ptr<PathRun>& run, const std::function<bool()>& spent,
                      ResolvedFolders& folders);

    void settleDeletions();
    void restored(const QUuid& id, const QString& path);
    void restoreFailed(const QUuid& id, const FsResult& why);

    EphemoraStore& m_store;
    std::chrono::nanoseconds m_sliceTime = defaultSliceTime;
    bool m_closed = false;

    struct PendingDeletion {
        QString id;
        PathOutcome outcome;
        Done done;
    };
    QList<PendingDeletion> m_deletions;

    // One restore of a path, over all its records.
    struct PendingRestore {
        PathOutcome outcome;
        Done done;
        qsizetype remaining = 0;
    };
    QHash<QUuid, std::shared_ptr<PendingRestore>> m_restores;
};
