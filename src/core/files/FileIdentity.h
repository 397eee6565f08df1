// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// Which entry of the file system a path named at one moment: its device and inode, and its
// birth time where the file system keeps one, else its change time. A path alone cannot tell a
// file from a newer one put at the same place; the inode number may even be reused, the time
// then tells them apart.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 nanoseconds = 0; // since the epoch
    bool birthTime = false; // else the change time

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
