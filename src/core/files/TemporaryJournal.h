// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/Fd.h"
#include "core/files/FileSystem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <mutex>

// The names of the temporaries that moves across file systems make, written down and flushed
// before each is made and struck out once it is renamed into place or removed. After a crash
// exactly those are known to be ours, wherever they lie (the Recovery folder, the Trash, a
// folder a restore went back to), and nothing else is ever taken for a leftover by its name.
// A trashing writes down its info file the same way, before it is made and until the entry it
// describes is in the trash. The data folder's owner keeps the journal and hands it to whatever
// makes such temporaries; without one (the file layer's own tests, a command that only reads)
// they are made unrecorded.
class TemporaryJournal {
public:
    // The journal kept at path (native bytes), by the data folder's owner. Nothing is opened
    // or read before the first temporary is written down, or before removeLeftovers().
    explicit TemporaryJournal(const QString& path);
    TemporaryJournal(const TemporaryJournal&) = delete;
    TemporaryJournal& operator=(const TemporaryJournal&) = delete;

    // Called before the temporary at path is made: a failure means it must not be made.
    FsResult add(const QByteArray& path);
    // Called once the temporary at path is gone (renamed into place, or removed).
    void remove(const QByteArray& path);

    // Removes what the journal names that is still there and has the generated form of a
    // move's temporary, and each info file it names whose entry never reached the trash's
    // "files" folder, then empties the journal; how many went. For the data folder's owner at
    // start, before any temporary of its own.
    qsizetype removeLeftovers();

    // Whether a name has the form of a move's temporary: ".ephemora-move-" and eight letters
    // or digits.
    static bool isTemporaryName(QByteArrayView name);

private:
    FsResult open();
    bool append(char kind, const QByteArray& path);

    // Taken by the DiskWork's thread and the store's alike.
    std::mutex m_mutex;
    QByteArray m_path;
    Fd m_file;
    QSet<QByteArray> m_inFlight;
};
