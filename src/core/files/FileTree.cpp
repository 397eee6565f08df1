// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Walks over whole trees: removing, copying to another file system, and removing what was
// copied. Each walk goes down and up one folder at a time and holds one open descriptor per
// side, not one per level, so a tree of any depth is handled with a few descriptors and no
// recursion; on the way up a folder is reached again through ".." and checked to be the one it
// left. No walk follows a link or enters another file system mounted inside the tree.

#include "core/files/FileSystemPrivate.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace FileSystemDetail {

namespace {

CopyObserver& copyObserver()
{
    static CopyObserver observer;
    return observer;
}

constexpr size_t copyBufferSize = 256 * 1024;
constexpr size_t listingBufferSize = 64 * 1024;

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FsResult changedMeanwhile(const QByteArray& path)
{
    return FsResult::failure(EAGAIN, shown(path) + u" changed while it was being worked on"_s);
}

FsResult mountedInside(const QByteArray& path)
{
    return FsResult::failure(EBUSY, u"another file system is mounted at "_s + shown(path));
}

// The first error of a walk that goes on past failures.
struct FirstError {
    FsResult first;

    void note(const FsResult& result)
    {
        // Someone else removing an entry first leaves us where we wanted to be.
        if (!result.ok() && result.error != ENOENT && first.ok()) {
            first = result;
        }
    }
    void note(int error, const QString& what) { note(FsResult::failure(error, what)); }
};

struct Child {
    QByteArray name;
    unsigned char type = DT_UNKNOWN;
};

class Walk {
public:
    struct Frame {
        QByteArray name; // in the folder above
        struct stat st = {};
        std::vector<Child> children;
        size_t next = 0;
        qsizetype pathLength = 0; // of the path above this folder
    };

    // base is the folder that holds the walked entry (not ours: never closed here), basePath
    // its path for messages.
    Walk(int base, QByteArray basePath)
        : m_base(base)
        , m_path(std::move(basePath))
    {
    }

    int fd() const { return m_frames.empty() ? m_base : m_current.get(); }
    bool done() const { return m_frames.empty(); }
    Frame& top() { return m_frames.back(); }
    QByteArray childPath(const QByteArray& name) const { return m_path + '/' + name; }
    const QByteArray& path() const { return m_path; }

    // Enters the folder name of the current folder, which lstat described as seen; its
    // entries are listed first when listChildren is set.
    FsResult enter(const QByteArray& name, const struct stat& seen, bool listChildren = true)
    {
        const QByteArray path = childPath(name);
        Fd opened(
            ::openat(fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st = {};
        if (!opened.valid() || ::fstat(opened.get(), &st) != 0) {
            return FsResult::fromErrno(u"cannot open the folder "_s + shown(path));
        }
        if (!sameEntry(st, seen)) {
            return changedMeanwhile(path);
        }
        Frame frame;
        frame.name = name;
        frame.st = st;
        frame.pathLength = m_path.size();
        if (listChildren) {
            if (FsResult listed = list(opened.get(), frame.children, path); !listed.ok()) {
                return listed;
            }
        }
        m_path = path;
        m_frames.push_back(std::move(frame));
        m_current = std::move(opened);
        return FsResult::success();
    }

    // Back to the folder above: reached again through "..", which must be the folder we left.
    FsResult leave()
    {
        m_path.truncate(m_frames.back().pathLength);
        m_frames.pop_back();
        if (m_frames.empty()) {
            m_current.reset();
            return FsResult::success();
        }
        Fd parent(::openat(m_current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st = {};
        if (!parent.valid() || ::fstat(parent.get(), &st) != 0) {
            return FsResult::fromErrno(u"cannot return to the folder "_s + shown(m_path));
        }
        if (!sameEntry(st, m_frames.back().st)) {
            return changedMeanwhile(m_path);
        }
        m_current = std::move(parent);
        return FsResult::success();
    }

private:
    // Every name of the folder, so that its descriptor can be let go before they are visited.
    FsResult list(int folder, std::vector<Child>& out, const QByteArray& path)
    {
        if (!m_buffer) {
            m_buffer = std::make_unique<char[]>(listingBufferSize);
        }
        for (;;) {
            const ssize_t got = ::getdents64(folder, m_buffer.get(), listingBufferSize);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return FsResult::fromErrno(u"cannot list the folder "_s + shown(path));
            }
            if (got == 0) {
                return FsResult::success();
            }
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + at);
                at += entry->d_reclen;
                if (!isDotOrDotDot(entry->d_name)) {
                    out.push_back({QByteArray(entry->d_name), entry->d_type});
                }
            }
        }
    }

    int m_base;
    Fd m_current;
    std::vector<Frame> m_frames;
    QByteArray m_path;
    std::unique_ptr<char[]> m_buffer;
};

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray() : path.first(slash);
}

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

// A folder is copied only if it can be emptied afterwards; finding out after the copy would
// leave the source half removed.
FsResult checkFolderRemovable(int dirFd, const QByteArray& name, const QByteArray& path)
{
    if (::faccessat(dirFd, name.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return FsResult::fromErrno(u"cannot empty the folder "_s + shown(path) +
                                   u" once it is copied"_s);
    }
    return FsResult::success();
}

// In a sticky folder (such as /tmp) only the owner of an entry or of the folder may remove it.
FsResult checkStickyOwner(const struct stat& folder, const struct stat& entry,
                          const QByteArray& path)
{
    static const uid_t me = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && me != 0 && folder.st_uid != me && entry.st_uid != me) {
        return FsResult::failure(EPERM, u"cannot remove "_s + shown(path) +
                                            u" from a shared folder: it belongs to someone else"_s);
    }
    return FsResult::success();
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
        bool kernelCopy = true;
        for (;;) {
            if (kernelCopy) {
                const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
                if (copied > 0) {
                    continue;
                }
                if (copied == 0) {
                    return FsResult::success();
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                    errno == EPERM || errno == EBADF) {
                    kernelCopy = false;
                    continue;
                }
                return FsResult::fromErrno(u"cannot copy "_s + shown(path));
            }
            if (!m_buffer) {
                m_buffer = std::make_unique<char[]>(copyBufferSize);
            }
            const ssize_t got = ::read(in, m_buffer.get(), copyBufferSize);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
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

FsResult removeAt(int dirFd, const char* name, const QByteArray& shownPath, bool ownCopy)
{
    struct stat st = {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return FsResult::fromErrno(u"cannot remove "_s + shown(shownPath));
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(dirFd, name, 0) != 0) {
            return FsResult::fromErrno(u"cannot remove "_s + shown(shownPath));
        }
        return FsResult::success();
    }
    struct stat folder = {};
    if (::fstat(dirFd, &folder) == 0 && folder.st_dev != st.st_dev) {
        return mountedInside(shownPath);
    }
    if (ownCopy && (st.st_mode & 0700) != 0700) {
        ::fchmodat(dirFd, name, 0700, 0);
    }
    FirstError errors;
    Walk walk(dirFd, folderOf(shownPath));
    if (FsResult entered = walk.enter(QByteArray(name), st); !entered.ok()) {
        return entered;
    }
    while (!walk.done()) {
        Walk::Frame& frame = walk.top();
        if (frame.next < frame.children.size()) {
            const Child child = frame.children[frame.next++];
            const char* childName = child.name.constData();
            if (child.type != DT_DIR && child.type != DT_UNKNOWN) {
                if (::unlinkat(walk.fd(), childName, 0) == 0) {
                    continue;
                }
                if (errno != EISDIR) {
                    errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child.name)));
                    continue;
                }
            }
            struct stat childSt = {};
            if (::fstatat(walk.fd(), childName, &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
                errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child.name)));
                continue;
            }
            if (!S_ISDIR(childSt.st_mode)) {
                if (::unlinkat(walk.fd(), childName, 0) != 0) {
                    errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child.name)));
                }
                continue;
            }
            if (childSt.st_dev != frame.st.st_dev) {
                errors.note(mountedInside(walk.childPath(child.name)));
                continue;
            }
            if (ownCopy && (childSt.st_mode & 0700) != 0700) {
                ::fchmodat(walk.fd(), childName, 0700, 0);
            }
            errors.note(walk.enter(child.name, childSt));
            continue;
        }
        const QByteArray finished = frame.name;
        if (FsResult left = walk.leave(); !left.ok()) {
            errors.note(left);
            return errors.first;
        }
        if (::unlinkat(walk.fd(), finished.constData(), AT_REMOVEDIR) != 0) {
            errors.note(errno, u"cannot remove "_s + shown(walk.childPath(finished)));
        }
    }
    return errors.first;
}

FsResult copyAt(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                const char* dstName, const QByteArray& shownPath, CopiedEntries& copied,
                bool& created)
{
    Copier copier;
    created = false;
    const QByteArray source(srcName);
    const QByteArray target(dstName);
    if (!S_ISDIR(st.st_mode)) {
        return copier.copyLeaf(srcDir, source, st, dstDir, target, shownPath, copied, created);
    }
    if (FsResult removable = checkFolderRemovable(srcDir, source, shownPath); !removable.ok()) {
        return removable;
    }
    if (::mkdirat(dstDir, dstName, 0700) != 0) {
        return FsResult::fromErrno(u"cannot create the copy of "_s + shown(shownPath));
    }
    created = true;
    struct stat copySt = {};
    if (::fstatat(dstDir, dstName, &copySt, AT_SYMLINK_NOFOLLOW) != 0) {
        return FsResult::fromErrno(u"cannot open the copy of "_s + shown(shownPath));
    }
    Walk from(srcDir, folderOf(shownPath));
    Walk to(dstDir, {});
    if (FsResult entered = from.enter(source, st); !entered.ok()) {
        return entered;
    }
    if (FsResult entered = to.enter(target, copySt, false); !entered.ok()) {
        return entered;
    }
    copied.emplace(EntryIdentity{st.st_dev, st.st_ino}, copiedState(st));
    while (!from.done()) {
        Walk::Frame& frame = from.top();
        if (frame.next < frame.children.size()) {
            const QByteArray child = frame.children[frame.next++].name;
            const QByteArray path = from.childPath(child);
            struct stat childSt = {};
            if (::fstatat(from.fd(), child.constData(), &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
                return FsResult::fromErrno(u"cannot read "_s + shown(path));
            }
            if (!isCopyable(childSt.st_mode)) {
                return specialFileFailure(path);
            }
            if (FsResult owner = checkStickyOwner(frame.st, childSt, path); !owner.ok()) {
                return owner;
            }
            if (!S_ISDIR(childSt.st_mode)) {
                bool childCreated = false;
                if (FsResult leaf = copier.copyLeaf(from.fd(), child, childSt, to.fd(), child, path,
                                                    copied, childCreated);
                    !leaf.ok()) {
                    return leaf; // the caller removes the whole partial copy
                }
                continue;
            }
            if (childSt.st_dev != frame.st.st_dev) {
                return mountedInside(path);
            }
            if (FsResult removable = checkFolderRemovable(from.fd(), child, path);
                !removable.ok()) {
                return removable;
            }
            struct stat childCopy = {};
            if (::mkdirat(to.fd(), child.constData(), 0700) != 0 ||
                ::fstatat(to.fd(), child.constData(), &childCopy, AT_SYMLINK_NOFOLLOW) != 0) {
                return FsResult::fromErrno(u"cannot create the copy of "_s + shown(path));
            }
            if (FsResult entered = from.enter(child, childSt); !entered.ok()) {
                return entered;
            }
            if (FsResult entered = to.enter(child, childCopy, false); !entered.ok()) {
                return entered;
            }
            copied.emplace(EntryIdentity{childSt.st_dev, childSt.st_ino}, copiedState(childSt));
            continue;
        }
        if (FsResult finished = Copier::finishFolder(to.fd(), frame.st, from.path());
            !finished.ok()) {
            return finished;
        }
        if (FsResult left = from.leave(); !left.ok()) {
            return left;
        }
        if (FsResult left = to.leave(); !left.ok()) {
            return left;
        }
    }
    return FsResult::success();
}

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
            struct stat childSt = {};
            if (::fstatat(walk.fd(), child.constData(), &childSt, AT_SYMLINK_NOFOLLOW) != 0) {
                errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child)));
                continue;
            }
            if (!unchangedSinceCopied(childSt, copied)) {
                ++keptEntries;
                continue;
            }
            if (S_ISDIR(childSt.st_mode)) {
                errors.note(walk.enter(child, childSt));
            } else if (::unlinkat(walk.fd(), child.constData(), 0) != 0) {
                errors.note(errno, u"cannot remove "_s + shown(walk.childPath(child)));
            }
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
