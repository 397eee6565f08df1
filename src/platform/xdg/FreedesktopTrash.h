// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/TrashService.h"

class Clock;
class OpenedEntry;
class TemporaryJournal;

// The Trash of the freedesktop.org Trash specification: the home trash under the data home,
// and $topdir/.Trash-$uid (or a sticky $topdir/.Trash/$uid) for files on other mounts, with the
// home trash as the fallback.
class FreedesktopTrash final : public TrashService {
public:
    // dataHome is the XDG data home; the home trash is dataHome/Trash. journal, when given (by
    // the data folder's owner), holds each info file written ahead of its move and the
    // temporaries of copies to another disk; it must outlive the trash.
    FreedesktopTrash(QString dataHome, const Clock& clock, TemporaryJournal* journal = nullptr);

    FsResult trash(const QString& path, TrashedEntry* where = nullptr) override;
    FsResult restore(const TrashedEntry& entry, const QString& path, QString* placedAt) override;

    QString homeTrashDirectory() const;

private:
    // Writes the .trashinfo and moves source into trashDirectory/files under a free name.
    // infoPath is the Path value before escaping.
    FsResult trashInto(const QString& trashDirectory, const OpenedEntry& source,
                       const QString& infoPath, TrashedEntry* where) const;

    QString m_dataHome;
    const Clock& m_clock;
    TemporaryJournal* m_journal;
};
