// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The walk over a tree shared by removal and copying; not for use outside the file operations.
// Each walk goes down and up one folder at a time and holds one open descriptor per side, not
// one per level, so a tree of any depth is handled with a few descriptors and no recursion; on
// the way up a folder is reached again through ".." and checked to be the one it left.

#include "core/files/FileSystemPrivate.h"
#include "core/files/MountPoints.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace FileSystemDetail {

using namespace Qt::Literals::StringLiterals;

inline constexpr size_t listingBufferSize = 64 * 1024;

inline bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

inline bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

inline FsResult changedMeanwhile(const QByteArray& path)
{
    return FsResult::failure(EAGAIN, shown(path) + u" changed while it was being worked on"_s);
}

inline FsResult mountedInside(const QByteArray& path)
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
        std::optional<std::uint64_t> mountId;
    };

    // base is the folder that holds the walked entry (not ours: never closed here), basePath
    // its path for messages.
    Walk(int base, QByteArray basePath)
        : m_base(base)
        , m_baseMountId(MountPoints::mountIdOf(base))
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
        // A bind mount of a folder of the same disk shows only in its mount id.
        const std::optional<std::uint64_t> mountId = MountPoints::mountIdOf(opened.get());
        if (crossesMount(mountId, path)) {
            return mountedInside(path);
        }
        Frame frame;
        frame.mountId = mountId;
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

    // Whether the folder name of the current folder is a mount point: asked before anything is
    // done to the folder itself (a change of its mode would change the mounted folder's).
    bool isMountPoint(const QByteArray& name) const
    {
        Fd child(::openat(fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        return child.valid() && crossesMount(MountPoints::mountIdOf(child.get()), childPath(name));
    }

private:
    // Where the kernel has no mount ids, its mount table answers by the path.
    bool crossesMount(std::optional<std::uint64_t> mountId, const QByteArray& path) const
    {
        const std::optional<std::uint64_t> here =
            m_frames.empty() ? m_baseMountId : m_frames.back().mountId;
        if (here && mountId) {
            return *here != *mountId;
        }
        return MountPoints::mountedAt(path);
    }

    // Every name of the folder, so that its descriptor can be let go before they are visited.
    FsResult list(int folder, std::vector<Child>& out, const QByteArray& path)
    {
        if (!m_buffer) {
            m_buffer = std::make_unique<char[]>(listingBufferSize);
        }
        for (;;) {
            const ssize_t got = retryOnInterrupt(
                [&] { return ::getdents64(folder, m_buffer.get(), listingBufferSize); });
            if (got < 0) {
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
    std::optional<std::uint64_t> m_baseMountId;
    Fd m_current;
    std::vector<Frame> m_frames;
    QByteArray m_path;
    std::unique_ptr<char[]> m_buffer;
};

inline QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray() : path.first(slash);
}

// A folder is copied only if it can be emptied afterwards; finding out after the copy would
// leave the source half removed.
inline FsResult checkFolderRemovable(int dirFd, const QByteArray& name, const QByteArray& path)
{
    if (::faccessat(dirFd, name.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return FsResult::fromErrno(u"cannot empty the folder "_s + shown(path) +
                                   u" once it is copied"_s);
    }
    return FsResult::success();
}

// In a sticky folder (such as /tmp) only the owner of an entry or of the folder may remove it.
inline FsResult checkStickyOwner(const struct stat& folder, const struct stat& entry,
                                 const QByteArray& path)
{
    static const uid_t me = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && me != 0 && folder.st_uid != me && entry.st_uid != me) {
        return FsResult::failure(EPERM, u"cannot remove "_s + shown(path) +
                                            u" from a shared folder: it belongs to someone else"_s);
    }
    return FsResult::success();
}

} // namespace FileSystemDetail
