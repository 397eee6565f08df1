// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers shared by the file operations; not for use outside them.

#include "core/files/Fd.h"
#include "core/files/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <unordered_map>

namespace FileSystemDetail {

using Fd = ::Fd;

// An open folder listing, closed on destruction.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// A path split into its folder and its last component, as the *at() calls want them.
struct SplitPath {
    QByteArray folder; // "/" for an entry of the root
    QByteArray name;   // never empty, ".", ".." or containing "/"
};

// The native form of an absolute path split into folder and name; EINVAL when there is no such
// split (not absolute, a NUL, the root, or a last component of "." or "..").
FsResult splitPath(const QString& path, SplitPath& out);

// Opens a folder to work inside it (following links on the way, as any path lookup does).
FsResult openFolder(const QByteArray& folder, Fd& out, const QString& shownPath);

// "prefix" followed by random letters and digits; hidden when prefix starts with a dot.
QByteArray randomName(const char* prefix);

// Calls a system call again for as long as a signal interrupts it; its result otherwise.
template <typename Call>
auto retryOnInterrupt(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// Writes all of data, looping on short writes and EINTR.
bool writeAll(int fd, const char* data, qsizetype size);

// Removes name inside the folder dirFd, a folder with everything in it, never following a
// link and never entering another file system mounted inside. With ownCopy the folders are
// first made writable: used on trees that are ours (copies we made, the Recovery folder's
// entries), whose folders may carry a read-only mode taken from their source. Removal goes on
// past an entry that cannot be removed; the first error is returned.
FsResult removeAt(int dirFd, const char* name, const QByteArray& shownPath, bool ownCopy);

// What a copy saw of each entry it copied, so that afterwards exactly those entries, unchanged,
// are removed from the source.
struct EntryIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};
struct EntryIdentityHash {
    size_t operator()(const EntryIdentity& id) const noexcept
    {
        return std::hash<quint64>()(quint64(id.inode) * 1000003u ^ quint64(id.device));
    }
};
struct CopiedState {
    mode_t type = 0;
    struct timespec modified = {};
    off_t size = 0;
};
using CopiedEntries = std::unordered_map<EntryIdentity, CopiedState, EntryIdentityHash>;

// Copies the entry srcName of srcDir (described by st) with everything in it to a new entry
// dstName of dstDir, on another file system. Only what a folder held when the copy began is
// copied: an entry that appears later, at any depth, is left out and so stays at the source.
// Regular files, folders and links only; a folder
// that could not be emptied afterwards (no write permission), a mounted file system inside or a
// file that changes while it is copied fails the copy before anything is removed. created tells
// whether dstName was made, so the caller knows whether to clean up.
FsResult copyAt(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                const char* dstName, const QByteArray& shownPath, CopiedEntries& copied,
                bool& created);

// Removes from the source what copyAt copied, and nothing else: an entry that is new, or that
// changed since it was copied, is left where it is (and so is the folder that holds it).
// keptEntries counts what was left.
FsResult removeCopiedAt(int dirFd, const char* name, const QByteArray& shownPath,
                        const CopiedEntries& copied, qsizetype& keptEntries);

// Called after each file's content is copied and before the copy is checked; for tests that
// change the source at that moment, as a user's program may. Empty in the program.
using CopyObserver = std::function<void(const QByteArray& sourcePath)>;
void setCopyObserver(CopyObserver observer);
// Called before a folder of our own tree is made writable for its removal; for tests that swap
// it for a link at that moment. Empty in the program.
using RemovalObserver = std::function<void(const QByteArray& folderPath)>;
void setRemovalObserver(RemovalObserver observer);

// Opens folders without links by walking from the root, as where openat2 is missing (kernels
// before 5.6, some sandboxes); for the tests of that way.
void setWalkingFromRootOnly(bool only);

// Whether entries can be removed from the folder at all: it is writable and searchable by us
// and not on a read-only mount. folderSt receives the folder's status for the entry's check.
FsResult checkFolderWritable(int dirFd, struct stat& folderSt, const QByteArray& folderPath);
// Whether this entry of such a folder can go: a sticky folder (such as /tmp) lets us remove it,
// and a folder entry can be emptied.
FsResult checkEntryRemovable(int dirFd, const char* name, const struct stat& folderSt,
                             const struct stat& st, const QByteArray& shownPath);
// Both of the above.
FsResult checkRemovable(int dirFd, const char* name, const struct stat& st,
                        const QByteArray& shownPath);

// What a mode says the entry is.
FileKind kindOfMode(mode_t mode);

// The text of native bytes for messages only: invalid UTF-8 shown with replacement marks.
QString shown(const QByteArray& native);

} // namespace FileSystemDetail
