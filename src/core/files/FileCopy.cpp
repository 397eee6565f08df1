// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Copying a tree to another file system, and removing afterwards exactly what was copied. No
// walk follows a link or enters another file system mounted inside the tree.

#include "core/files/FileTreeWalk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;

namespace FileSystemDetail {

namespace {

CopyObserver& copyObserver()
{
    static CopyObserver observer;
    return observer;
}

constexpr size_t copyBufferSize = 256 * 1024;

CopiedState copiedState(const struct stat& st)
{
    return {mode_t(st.st_mode & S_IFMT), st.st_mtim, st.st_size};
}

bool unchangedSinceCopied(const struct stat& st, const CopiedEntries& copied)
{
    const auto found = copied.find({st.st_dev, st.st_ino});
    if (found == copied.end() || found->second.type != (st.st_mode & S_IFMT)) {
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        return true; // a folder's own entries are judged one by one
    }
    const CopiedState& then = found->second;
    return then.size == st.st_size && then.modified.tv_sec == st.st_mtim.tv_sec &&
           then.modified.tv_nsec == st.st_mtim.tv_nsec;
}

bool isCopyable(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode);
}

FsResult specialFileFailure(const QByteArray& path)
{
    return FsResult::failure(EOPNOTSUPP, u"cannot copy the special file "_s + shown(path) +
                                             u" to another file system"_s);
}

// Copies regular files and links, keeping modes, times and (where we may) owners.
class Copier {
public:
    FsResult copyLeaf(int srcDir, const QByteArray& srcName, const struct stat& st, int dstDir,
                      const QByteArray& dstName, const QByteArray& path, CopiedEntries& copied,
                      bool& created)
    {
        created = false;
        if (S_ISREG(st.st_mode)) {
            return copyFile(srcDir, srcName, st, dstDir, dstName, path, copied, created);
        }
        if (S_ISLNK(st.st_mode)) {
            return copyLink(srcDir, srcName, st, dstDir, dstName, path, copied, created);
        }
        return specialFileFailure(path);
    }

    // A copied folder gets its mode and times last, so that adding its entries does not
    // change the kept times (and a read-only mode does not stop them).
    static FsResult finishFolder(int dstFolder, const struct stat& st, const QByteArray& path)
    {
        if (FsResult result = setMetadata(dstFolder, st, path); !result.ok()) {
            return result;
        }
        if (::fsync(dstFolder) != 0) {
            return FsResult::fromErrno(u"cannot flush the copy of "_s + shown(path));
        }
        return FsResult::success();
    }

private:
    static FsResult setMetadata(int fd, const struct stat& st, const QByteArray& path)
    {
        // Keeps the owner where we may (as root, or a group we belong to); otherwise the copy
        // is ours, as it would be for any copy.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            errno = 0;
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(fd, st.st_mode & 07777) != 0 || ::futimens(fd, times) != 0) {
            return FsResult::fromErrno(u"cannot keep the mode and times of "_s + shown(path));
        }
        return FsResult::success();
    }

    FsResult copyContent(int in, int out, const QByteArray& path)
    {
        // The kernel copies between some file systems itself; otherwise through our buffer.
        for (;;) {
            const ssize_t copied = retryOnInterrupt(
                [&] { return ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0); });
            if (copied == 0) {
                return FsResult::success();
            }
            if (copied < 0) {
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                    errno == EPERM || errno == EBADF) {
                    return copyThroughBuffer(in, out, path);
                }
                return FsResult::fromErrno(u"cannot copy "_s + shown(path));
            }
        }
    }

    FsResult copyThroughBuffer(int in, int out, const QByteArray& path)
    {
        if (!m_buffer) {
            m_buffer = std::make_unique<char[]>(copyBufferSize);
        }
        for (;;) {
            const ssize_t got =
                retryOnInterrupt([&] { return ::read(in, m_buffer.get(), copyBufferSize); });
            if (got < 0) {
                return FsResult::fromErrno(u"cannot read "_s + shown(path));
            }
            if (got == 0) {
                return FsResult::success();
            }
            if (!writeAll(out, m_buffer.get(), got)) {
                return FsResult::fromErrno(u"cannot copy "_s + shown(path));
            }
        }
    }

    FsResult copyFile(int srcDir, const QByteArray& srcName, const struct stat& seen, int dstDir,
                      const QByteArray& dstName, const QByteArray& path, CopiedEntries& copied,
                      bool& created)
    {
        // O_NONBLOCK: if the entry became a FIFO since we looked, opening it must not hang.
        Fd in(::openat(srcDir, srcName.constData(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat opened = {};
        if (!in.valid() || ::fstat(in.get(), &opened) != 0) {
            return FsResult::fromErrno(u"cannot read "_s + shown(path));
        }
        if (!S_ISREG(opened.st_mode)) {
            return specialFileFailure(path);
        }
        if (!sameEntry(opened, seen)) {
            return changedMeanwhile(path);
        }
        Fd out(::openat(dstDir, dstName.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid()) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(path));
        }
        created = true;
        if (FsResult result = copyContent(in.get(), out.get(), path); !result.ok()) {
            return result;
        }
        if (const CopyObserver& observer = copyObserver()) {
            observer(path);
        }
        // A file written to while we copied it would be removed with a copy that lacks the
        // new data: such a move fails and is tried again later.
        struct stat after = {};
        if (::fstat(in.get(), &after) != 0 || after.st_size != opened.st_size ||
            after.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
            after.st_mtim.tv_nsec != opened.st_mtim.tv_nsec) {
            return changedMeanwhile(path);
        }
        if (FsResult result = setMetadata(out.get(), opened, path); !result.ok()) {
            return result;
        }
        if (::fsync(out.get()) != 0 || !out.close()) {
            return FsResult::fromErrno(u"cannot flush the copy of "_s + shown(path));
        }
        copied.emplace(EntryIdentity{opened.st_dev, opened.st_ino}, copiedState(opened));
        return FsResult::success();
    }

    static FsResult copyLink(int srcDir, const QByteArray& srcName, const struct stat& st,
                             int dstDir, const QByteArray& dstName, const QByteArray& path,
                             CopiedEntries& copied, bool& created)
    {
        // Some file systems report a size of 0 for links; grow until the text fits.
        QByteArray text;
        qsizetype capacity = st.st_size > 0 ? qsizetype(st.st_size) + 1 : PATH_MAX;
        for (;;) {
            text.resize(capacity);
            const ssize_t length =
                ::readlinkat(srcDir, srcName.constData(), text.data(), size_t(capacity));
            if (length < 0) {
                return FsResult::fromErrno(u"cannot read the link "_s + shown(path));
            }
            if (length < capacity) {
                text.truncate(length);
                break;
            }
            capacity *= 2;
        }
        if (::symlinkat(text.constData(), dstDir, dstName.constData()) != 0) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(path));
        }
        created = true;
        if (::fchownat(dstDir, dstName.constData(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW) !=
            0) {
            errno = 0;
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(dstDir, dstName.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            return FsResult::fromErrno(u"cannot keep the times of "_s + shown(path));
        }
        copied.emplace(EntryIdentity{st.st_dev, st.st_ino}, copiedState(st));
        return FsResult::success();
    }

    std::unique_ptr<char[]> m_buffer;
};

} // namespace

void setCopyObserver(CopyObserver observer)
{
    copyObserver() = std::move(observer);
}

namespace {

using Manifest = std::unordered_set<EntryIdentity, EntryIdentityHash>;

// Every entry of the tree before anything of it is copied. What appears later, in the folder
// or in any sub-folder the copy has not reached yet, is left out of the copy and so stays.
FsResult listTree(int srcDir, const QByteArray& name, const struct stat& st,
                  const QByteArray& shownPath, Manifest& out)
{
    Walk walk(srcDir, folderOf(shownPath));
    if (FsResult entered = walk.enter(name, st); !entered.ok()) {
        return entered;
    }
    out.insert({st.st_dev, st.st_ino});
    while (!walk.done()) {
        Walk::Frame& frame = walk.top();
        if (frame.next >= frame.children.size()) {
            if (FsResult left = walk.leave(); !left.ok()) {
                return left;
            }
            continue;
        }
        const Child child = frame.children[frame.next++];
        struct stat childSt = {};
        if (::fstatat(walk.fd(), child.name.constData(), &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
            continue; // gone already
        }
        out.insert({childSt.st_dev, childSt.st_ino});
        // What the copy refuses (another file system, a mount) it finds again itself.
        if (S_ISDIR(childSt.st_mode) && childSt.st_dev == frame.st.st_dev &&
            !walk.isMountPoint(child.name)) {
            if (FsResult entered = walk.enter(child.name, childSt); !entered.ok()) {
                return entered;
            }
        }
    }
    return FsResult::success();
}

// A folder and everything in it copied by two walks in step, the source's and the copy's.
class TreeCopy {
public:
    TreeCopy(int srcDir, int dstDir, const QByteArray& shownPath, CopiedEntries& copied)
        : m_from(srcDir, folderOf(shownPath))
        , m_to(dstDir, {})
        , m_copied(copied)
    {
    }

    // Makes the top folder's copy and enters both; created tells whether the copy was made.
    FsResult start(const QByteArray& source, const struct stat& st, const QByteArray& target,
                   const QByteArray& shownPath, bool& created)
    {
        if (FsResult removable = checkFolderRemovable(m_from.fd(), source, shownPath);
            !removable.ok()) {
            return removable;
        }
        if (FsResult listed = listTree(m_from.fd(), source, st, shownPath, m_manifest);
            !listed.ok()) {
            return listed;
        }
        if (::mkdirat(m_to.fd(), target.constData(), 0700) != 0) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(shownPath));
        }
        created = true;
        struct stat copySt = {};
        if (::fstatat(m_to.fd(), target.constData(), &copySt, AT_SYMLINK_NOFOLLOW) != 0) {
            return FsResult::fromErrno(u"cannot open the copy of "_s + shown(shownPath));
        }
        return enterBoth(source, st, target, copySt);
    }

    FsResult run()
    {
        while (!m_from.done()) {
            Walk::Frame& frame = m_from.top();
            if (frame.next < frame.children.size()) {
                const QByteArray child = frame.children[frame.next++].name;
                if (FsResult copied = copyChild(frame, child); !copied.ok()) {
                    return copied; // the caller removes the whole partial copy
                }
                continue;
            }
            if (FsResult finished = finishFolder(frame); !finished.ok()) {
                return finished;
            }
        }
        return FsResult::success();
    }

private:
    FsResult enterBoth(const QByteArray& source, const struct stat& st, const QByteArray& target,
                       const struct stat& copySt)
    {
        if (FsResult entered = m_from.enter(source, st); !entered.ok()) {
            return entered;
        }
        if (FsResult entered = m_to.enter(target, copySt, false); !entered.ok()) {
            return entered;
        }
        m_copied.emplace(EntryIdentity{st.st_dev, st.st_ino}, copiedState(st));
        return FsResult::success();
    }

    FsResult copyChild(const Walk::Frame& frame, const QByteArray& child)
    {
        const QByteArray path = m_from.childPath(child);
        struct stat childSt = {};
        if (::fstatat(m_from.fd(), child.constData(), &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
            return FsResult::fromErrno(u"cannot read "_s + shown(path));
        }
        if (!m_manifest.contains({childSt.st_dev, childSt.st_ino})) {
            return FsResult::success(); // new since the copy began: it stays at the source
        }
        if (!isCopyable(childSt.st_mode)) {
            return specialFileFailure(path);
        }
        if (FsResult owner = checkStickyOwner(frame.st, childSt, path); !owner.ok()) {
            return owner;
        }
        if (S_ISDIR(childSt.st_mode)) {
            return copySubFolder(frame, child, childSt, path);
        }
        bool created = false;
        return m_copier.copyLeaf(m_from.fd(), child, childSt, m_to.fd(), child, path, m_copied,
                                 created);
    }

    FsResult copySubFolder(const Walk::Frame& frame, const QByteArray& child,
                           const struct stat& childSt, const QByteArray& path)
    {
        if (childSt.st_dev != frame.st.st_dev) {
            return mountedInside(path);
        }
        if (FsResult removable = checkFolderRemovable(m_from.fd(), child, path); !removable.ok()) {
            return removable;
        }
        struct stat childCopy = {};
        if (::mkdirat(m_to.fd(), child.constData(), 0700) != 0 ||
            ::fstatat(m_to.fd(), child.constData(), &childCopy, AT_SYMLINK_NOFOLLOW) != 0) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(path));
        }
        return enterBoth(child, childSt, child, childCopy);
    }

    FsResult finishFolder(const Walk::Frame& frame)
    {
        if (FsResult finished = Copier::finishFolder(m_to.fd(), frame.st, m_from.path());
            !finished.ok()) {
            return finished;
        }
        if (FsResult left = m_from.leave(); !left.ok()) {
            return left;
        }
        return m_to.leave();
    }

    Walk m_from;
    Walk m_to;
    Copier m_copier;
    CopiedEntries& m_copied;
    Manifest m_manifest;
};

} // namespace

FsResult copyAt(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                const char* dstName, const QByteArray& shownPath, CopiedEntries& copied,
                bool& created)
{
    created = false;
    const QByteArray source(srcName);
    const QByteArray target(dstName);
    if (!S_ISDIR(st.st_mode)) {
        Copier copier;
        return copier.copyLeaf(srcDir, source, st, dstDir, target, shownPath, copied, created);
    }
    TreeCopy copy(srcDir, dstDir, shownPath, copied);
    if (FsResult started = copy.start(source, st, target, shownPath, created); !started.ok()) {
        return started;
    }
    return copy.run();
}

namespace {

// One entry of a folder that was copied: removed if it is what was copied, entered if it is a
// folder, else counted as kept.
void removeCopiedChild(Walk& walk, const QByteArray& child, const CopiedEntries& copied,
                       qsizetype& keptEntries, FirstError& errors)
{
    struct stat childSt = {};
    if (::fstatat(walk.fd(), child.constData(), &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
        errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child)));
        return;
    }
    if (!unchangedSinceCopied(childSt, copied)) {
        ++keptEntries;
        return;
    }
    if (S_ISDIR(childSt.st_mode)) {
        errors.note(walk.enter(child, childSt));
    } else if (::unlinkat(walk.fd(), child.constData(), 0) != 0) {
        errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child)));
    }
}

} // namespace

FsResult removeCopiedAt(int dirFd, const char* name, const QByteArray& shownPath,
                        const CopiedEntries& copied, qsizetype& keptEntries)
{
    struct stat st = {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? FsResult::success()
                               : FsResult::fromErrno(u"cannot remove "_s + shown(shownPath));
    }
    if (!unchangedSinceCopied(st, copied)) {
        ++keptEntries;
        return FsResult::success();
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(dirFd, name, 0) != 0) {
            return FsResult::fromErrno(u"cannot remove "_s + shown(shownPath));
        }
        return FsResult::success();
    }
    FirstError errors;
    Walk walk(dirFd, folderOf(shownPath));
    if (FsResult entered = walk.enter(QByteArray(name), st); !entered.ok()) {
        return entered;
    }
    while (!walk.done()) {
        Walk::Frame& frame = walk.top();
        if (frame.next < frame.children.size()) {
            const QByteArray child = frame.children[frame.next++].name;
            removeCopiedChild(walk, child, copied, keptEntries, errors);
            continue;
        }
        const QByteArray finished = frame.name;
        if (FsResult left = walk.leave(); !left.ok()) {
            errors.note(left);
            return errors.first;
        }
        // A folder that still holds something new stays, with it.
        if (::unlinkat(walk.fd(), finished.constData(), AT_REMOVEDIR) != 0 && errno != ENOTEMPTY &&
            errno != EEXIST) {
            errors.note(errno, u"cannot remove "_s + shown(walk.childPath(finished)));
        }
    }
    return errors.first;
}

} // namespace FileSystemDetail
