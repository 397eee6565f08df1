// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/model/Timestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a script asks of Ephemora, from the command line or over the session bus, and what it
// gets back. The running program and a run on the data folder without it answer with the same
// values (ItemCommands), so that the output does not depend on which one answered.

enum class CommandAction {
    Add,       // paths, with a fixed lifespan or the rules'
    List,      // the items
    Lock,      // paths
    Unlock,    // paths
    Retime,    // paths, with a lifespan from now
    Remove,    // paths: off the list, the files stay
    DeleteNow, // paths: disposed of as the panel's button does
    Pause,
    Resume,
    Status,
    Recovery, // the Recovery records
    Restore,  // paths: the records that came from there (or lie there)
};

namespace CommandActions {
// Whether the action acts on paths (and needs at least one).
bool takesPaths(CommandAction action);
// Whether the action changes the lists or the settings.
bool changesData(CommandAction action);
} // namespace CommandActions

struct CommandRequest {
    CommandAction action = CommandAction::Status;
    QStringList paths;             // absolute
    std::optional<qint64> minutes; // Add (none: the rules decide) and Retime
};

// What became of one path given to a command.
struct PathOutcome {
    enum class Status {
        Done,
        InvalidPath,     // not absolute, holds a NUL character, or has no UTF-8 form
        InvalidDuration, // a lifespan outside one minute to a year
        NotFound,        // Add: nothing is there
        LinkToNothing,   // Add: a link whose target is not there
        OwnData,         // Ephemora's data folder, inside it, or a folder holding it
        NotListed,       // no item on the list has this path
        NotInRecovery,   // no Recovery record came from this path or lies at it
        BeingDisposedOf, // a change too late: the item's file is being disposed of right now
        Failed,          // the file work failed; reason says why
        // The running program did not answer (it went away or stayed silent too long): it may
        // or may not have been done. reason: the bus's words.
        Unanswered,
    };

    QString path; // as given
    Status status = Status::Done;
    // Add: the path as listed (its folders resolved); Restore: where each record went back to.
    QStringList results;
    QString reason; // Failed: the system's words

    bool ok() const { return status == Status::Done; }
};

struct ListedItem {
    EphemoraItem item;
    qint64 secondsLeft = 0; // rounded up; 0 once its time is up
    QString failure;        // why its file could not be disposed of last time, if it could not
};

struct ListedRecord {
    EphemoraRecoveryItem record;
    QString failure; // why its last restore or deletion failed, if it did
};

struct StoreStatus {
    bool running = false; // answered by the running program, not read from the data folder
    bool paused = false;
    qsizetype items = 0;
    qsizetype locked = 0;
    qsizetype failing = 0; // items whose file could not be disposed of
    qsizetype inRecovery = 0;
    // The first unlocked item to expire, of those whose file did not fail to go.
    std::optional<Timestamp> nextExpiry;
    QString nextName;
    QString nextPath;
    QString dataFolder;
};

// Everything one command produced. problems: lines for what went wrong with the command as a
// whole (the running program could not be reached, the lists could not be written).
struct CommandReport {
    QList<PathOutcome> outcomes;
    QList<ListedItem> items;
    // The items as CommandJson::encodeItems writes them, when the running program sent them so
    // (instead of items).
    QByteArray itemsJson;
    QList<ListedRecord> records;
    StoreStatus status;
    QStringList problems;

    bool ok() const;
};
