// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/Fd.h"
#include "core/files/FileIdentity.h"
#include "core/files/FileSystem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <sys/stat.h>

#include <memory>

// An entry of the file system and the folder that holds it, opened once: every operation on the
// entry then goes through the folder's descriptor, so a folder on the path that is swapped for
// a link afterwards cannot send it elsewhere. The entry itself is never followed: a link is
// handled as the link.
class OpenedEntry {
public:
    // The folders above the entry are opened without following any link (a folder on the path
    // that is a link gives ELOOP). Only an absolute path in standard form is accepted: no "."
    // or ".." component, no repeated or trailing separator, not the root.
    static FsResult open(const QString& path, OpenedEntry& out);
    // As open(), but links on the folders above are followed as any lookup follows them: for
    // our own data folder, which may well live behind a link.
    static FsResult openFollowingFolders(const QString& path, OpenedEntry& out);
    // As open(), but folders on the way that are missing are made again (mode 0777 less the
    // umask, as mkdir -p does); a link on the way is still refused (ELOOP).
    static FsResult openMakingFolders(const QString& path, OpenedEntry& out);
    // Another entry of the same folder.
    OpenedEntry sibling(const QString& name) const;

    const QString& path() const { return m_path; }
    int folder() const { return m_folder ? m_folder->get() : -1; }
    // The last component, as the *at() calls want it.
    QByteArrayView name() const { return QByteArrayView(m_native).sliced(m_nameAt); }
    const char* nameData() const { return m_native.constData() + m_nameAt; }
    // The whole path in the kernel's bytes, without trailing separators.
    const QByteArray& nativePath() const { return m_native; }

    // lstat() of the entry; ENOENT when nothing is there.
    FsResult status(struct stat& st) const;
    // The entry's identity (see FileIdentity), with one statx; st, when given, is filled as
    // lstat() fills it, so that a caller that needs both asks once.
    FsResult identity(FileIdentity& out, struct stat* st = nullptr) const;

private:
    friend class FolderCache;
    static FsResult openAs(const QString& path, bool followFolders, OpenedEntry& out);

    std::shared_ptr<const Fd> m_folder; // shared: one pass opens each folder once
    QByteArray m_native;                // converted once, the name at its end
    qsizetype m_nameAt = 0;
    QString m_path;
};

// Opens the folders of many entries once each (an expiry pass usually finds many items in one
// folder, and moves them all into one Recovery folder). By default the folders are opened
// without following links, as OpenedEntry::open does.
class FolderCache {
public:
    enum class Links { Refused, FollowedInFolders };

    explicit FolderCache(Links links = Links::Refused)
        : m_links(links)
    {
    }

    FsResult open(const QString& path, OpenedEntry& out);

private:
    Links m_links;
    QHash<QByteArray, std::shared_ptr<const Fd>> m_folders;
    // The folder asked for last, looked up without a key to build.
    QByteArray m_lastFolder;
    std::shared_ptr<const Fd> m_last;
};
