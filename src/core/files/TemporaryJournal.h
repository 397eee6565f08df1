// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"

#include <QByteArray>
#include <QString>

// The names of the temporaries that moves across file systems make, written down and flushed
// before each is made and struck out once it is renamed into place or removed. After a crash
// exactly those are known to be ours, wherever they lie (the Recovery folder, the Trash, a
// folder a restore went back to), and nothing else is ever taken for a leftover by its name.
// A trashing writes down its info file the same way, before it is made and until the entry it
// describes is in the trash.
namespace TemporaryJournal {

// Where the journal is kept, by the data folder's owner; without one (the file layer's own
// tests) temporaries are made unrecorded.
void setPath(const QString& path);

// Called before the temporary at path is made: a failure means it must not be made.
FsResult add(const QByteArray& path);
// Called once the temporary at path is gone (renamed into place, or removed).
void remove(const QByteArray& path);

// Removes what the journal names that is still there and has the generated form of a move's
// temporary, and each info file it names whose entry never reached the trash's "files"
// folder, then empties the journal; how many went. For the data folder's owner at start.
qsizetype removeLeftovers();

// Whether a name has the form of a move's temporary: ".ephemora-move-" and eight letters or
// digits.
bool isTemporaryName(QByteArrayView name);

} // namespace TemporaryJournal
