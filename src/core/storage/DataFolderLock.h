// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/Fd.h"
#include "core/files/TemporaryJournal.h"
#include "core/storage/AppPaths.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// One process owns a data folder and its lists at a time: the program or the engine tool takes
// an exclusive lock on ".lock" in the data folder before it loads anything, and holds it for as
// long as this object lives (the kernel lets go of it when the process ends, however it ends).
// Two owners would each write their own lists, and the last writer would win.
class DataFolderLock {
public:
    enum class Outcome { Acquired, HeldElsewhere, Failed };
    // Reading only takes a folder we may not write (a read-only mount, a copy kept read-only),
    // and shares it with other readers; an owner that writes still keeps it from us.
    enum class Use { Writing, ReadingOnly };

    explicit DataFolderLock(AppPaths paths);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Does not wait: another owner is reported at once.
    Outcome acquire(Use use = Use::Writing);
    // Tries again while another owner holds it (a command line that works on the folder for a
    // while), for up to patience; meanwhile() runs between the tries, which are a tenth of a
    // second apart. Fails at once for any other reason.
    Outcome acquireWithin(std::chrono::milliseconds patience,
                          const std::function<void()>& meanwhile);
    bool isHeld() const { return m_file.valid(); }

    // One line for the user when acquire() did not succeed: who holds it, or what failed.
    const QString& problem() const { return m_problem; }
    // The process that holds it, as it wrote itself down; 0 when unknown or not held elsewhere.
    qint64 holder() const { return m_holder; }

    // The journal of the temporaries that moves to another disk make ("moves-in-flight" in
    // the data folder), for whatever makes them on the owner's behalf (the store, the Trash);
    // none unless the folder is held for writing. Lives as long as this lock.
    TemporaryJournal* journal() const { return m_journal.get(); }

    // Removes what a crash of an earlier owner left behind: half-written data files in the
    // data folder, and the half-made copies of moves to another disk that its journal names,
    // wherever they are (the Recovery folder, the Trash). Only for the holder, who keeps that
    // journal from acquire() on.
    void removeLeftovers() const;

private:
    AppPaths m_paths;
    Fd m_file;
    std::unique_ptr<TemporaryJournal> m_journal;
    QString m_problem;
    qint64 m_holder = 0;
    bool m_writing = false;
};
