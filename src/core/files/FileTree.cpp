// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Removing whole trees, and the checks that tell beforehand whether an entry can be removed. No
// walk follows a link or enters another file system mounted inside the tree.

#include "core/files/FileTreeWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace FileSystemDetail {

namespace {

RemovalObserver& removalObserver()
{
    static RemovalObserver observer;
    return observer;
}

FsResult cannotRemove(const QByteArray& path)
{
    return FsResult::fromErrno(u"cannot remove "_s + shown(path));
}

// A folder of our own copy may carry a read-only mode taken from its source. Never through a
// link: a folder swapped for one since it was looked at keeps its mode, and so does whatever
// the link names (the walk then refuses to enter it).
void makeEnterable(int dirFd, const char* name, const struct stat& st, bool ownCopy,
                   const QByteArray& path)
{
    if (ownCopy && (st.st_mode & 0700) != 0700) {
        if (const RemovalObserver& observer = removalObserver()) {
            observer(path);
        }
        ::fchmodat(dirFd, name, 0700, AT_SYMLINK_NOFOLLOW);
    }
}

// One entry of a folder being removed: a file, link or special file is unlinked, a folder on
// the same file system entered. The listing's type spares a look at most entries; an unknown
// type, or a folder, takes an lstat.
void removeChild(Walk& walk, const Child& child, bool ownCopy, FirstError& errors)
{
    const char* childName = child.name.constData();
    if (child.type != DT_DIR && child.type != DT_UNKNOWN) {
        if (::unlinkat(walk.fd(), childName, 0) == 0) {
            return;
        }
        if (errno != EISDIR) {
            errors.note(cannotRemove(walk.childPath(child.name)));
            return;
        }
    }
    struct stat childSt = {};
    if (::fstatat(walk.fd(), childName, &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
        errors.note(cannotRemove(walk.childPath(child.name)));
        return;
    }
    if (!S_ISDIR(childSt.st_mode)) {
        if (::unlinkat(walk.fd(), childName, 0) != 0) {
            errors.note(cannotRemove(walk.childPath(child.name)));
        }
        return;
    }
    if (childSt.st_dev != walk.top().st.st_dev || walk.isMountPoint(child.name)) {
        errors.note(mountedInside(walk.childPath(child.name)));
        return;
    }
    makeEnterable(walk.fd(), childName, childSt, ownCopy, walk.childPath(child.name));
    errors.note(walk.enter(child.name, childSt));
}

FsResult removeFolder(int dirFd, const char* name, const struct stat& st,
                      const QByteArray& shownPath, bool ownCopy)
{
    struct stat folder = {};
    if (::fstat(dirFd, &folder) == 0 && folder.st_dev != st.st_dev) {
        return mountedInside(shownPath);
    }
    FirstError errors;
    Walk walk(dirFd, folderOf(shownPath));
    if (walk.isMountPoint(QByteArray(name))) {
        return mountedInside(shownPath);
    }
    makeEnterable(dirFd, name, st, ownCopy, shownPath);
    if (FsResult entered = walk.enter(QByteArray(name), st); !entered.ok()) {
        return entered;
    }
    while (!walk.done()) {
        Walk::Frame& frame = walk.top();
        if (frame.next < frame.children.size()) {
            const Child child = frame.children[frame.next++];
            removeChild(walk, child, ownCopy, errors);
            continue;
        }
        const QByteArray finished = frame.name;
        if (FsResult left = walk.leave(); !left.ok()) {
            errors.note(left);
            return errors.first;
        }
        if (::unlinkat(walk.fd(), finished.constData(), AT_REMOVEDIR) != 0) {
            errors.note(cannotRemove(walk.childPath(finished)));
        }
    }
    return errors.first;
}

} // namespace

void setRemovalObserver(RemovalObserver observer)
{
    removalObserver() = std::move(observer);
}

FsResult removeAt(int dirFd, const char* name, const QByteArray& shownPath, bool ownCopy)
{
    // Most entries are files: unlinked at once (a link as the link), and only a folder, which
    // unlinkat refuses with EISDIR, takes a look first.
    if (::unlinkat(dirFd, name, 0) == 0) {
        return FsResult::success();
    }
    if (errno != EISDIR) {
        return cannotRemove(shownPath);
    }
    struct stat st = {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return cannotRemove(shownPath);
    }
    if (S_ISDIR(st.st_mode)) {
        return removeFolder(dirFd, name, st, shownPath, ownCopy);
    }
    // Swapped for a file since: removed as one.
    if (::unlinkat(dirFd, name, 0) != 0) {
        return cannotRemove(shownPath);
    }
    return FsResult::success();
}

FsResult checkFolderWritable(int dirFd, struct stat& folderSt, const QByteArray& folderPath)
{
    struct statvfs mount = {};
    if (::fstatvfs(dirFd, &mount) == 0 && (mount.f_flag & ST_RDONLY)) {
        return FsResult::failure(EROFS, u"cannot remove anything from "_s + shown(folderPath));
    }
    if (::faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) != 0 || ::fstat(dirFd, &folderSt) != 0) {
        return FsResult::fromErrno(u"cannot remove anything from "_s + shown(folderPath));
    }
    return FsResult::success();
}

FsResult checkEntryRemovable(int dirFd, const char* name, const struct stat& folderSt,
                             const struct stat& st, const QByteArray& shownPath)
{
    if (FsResult owner = checkStickyOwner(folderSt, st, shownPath); !owner.ok()) {
        return owner;
    }
    if (S_ISDIR(st.st_mode)) {
        return checkFolderRemovable(dirFd, QByteArray(name), shownPath);
    }
    return FsResult::success();
}

FsResult checkRemovable(int dirFd, const char* name, const struct stat& st,
                        const QByteArray& shownPath)
{
    struct stat folder = {};
    if (FsResult writable = checkFolderWritable(dirFd, folder, folderOf(shownPath));
        !writable.ok()) {
        return writable;
    }
    return checkEntryRemovable(dirFd, name, folder, st, shownPath);
}

} // namespace FileSystemDetail
