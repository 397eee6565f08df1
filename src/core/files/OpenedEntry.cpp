// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/OpenedEntry.h"

#include "core/files/FileSystemPrivate.h"
#include "core/files/PathNames.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

namespace {

// More folders than this open at once and the cache starts again: descriptors are finite.
constexpr qsizetype maxCachedFolders = 64;

FsResult linkOnPath(const QString& path)
{
    return FsResult::failure(ELOOP, u"a folder on the path of "_s + path +
                                        u" is a symbolic link; it was not followed"_s);
}

bool& walkingFromRootOnly()
{
    static bool only = false;
    return only;
}

// One folder of a walk: a link there fails with ELOOP, however the flags would have it fail
// (O_PATH with O_DIRECTORY reports a link as ENOTDIR).
int openComponent(int folder, const char* name, int flags)
{
    const int fd = ::openat(folder, name, flags | O_NOFOLLOW);
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) {
        struct stat st = {};
        const int error = errno;
        errno = ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
                    ? ELOOP
                    : error;
    }
    return fd;
}

// One component at a time from the root, never following a link: where openat2 is missing
// (a kernel before 5.6) or refused (some sandboxes).
int openWalkingFromRoot(const QByteArray& folder, int finalFlags)
{
    Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        return -1;
    }
    const QList<QByteArray> components = folder.split('/');
    qsizetype remaining = 0;
    for (const QByteArray& component : components) {
        remaining += component.isEmpty() ? 0 : 1;
    }
    if (remaining == 0) {
        return ::open("/", finalFlags);
    }
    for (const QByteArray& component : components) {
        if (component.isEmpty()) {
            continue;
        }
        // Only search permission is needed on the way down; the last folder is opened for use.
        const int flags = --remaining == 0 ? finalFlags : O_PATH | O_DIRECTORY | O_CLOEXEC;
        const int next = openComponent(current.get(), component.constData(), flags);
        if (next < 0) {
            return -1;
        }
        current.reset(next);
    }
    return current.release();
}

int openWithoutLinks(const QByteArray& folder, int flags)
{
    if (walkingFromRootOnly()) {
        return openWalkingFromRoot(folder, flags);
    }
    struct open_how how = {};
    how.flags = static_cast<quint64>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.constData(), &how, sizeof how);
    if (fd >= 0) {
        return static_cast<int>(fd);
    }
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG) {
        return -1;
    }
    return openWalkingFromRoot(folder, flags);
}

// The native form of an absolute path, its trailing separators dropped, and where its folder
// ends and its last component starts; EINVAL as splitPath() gives it.
struct EntryPath {
    QByteArray native;
    qsizetype folderSize = 0; // its own trailing separators dropped; 0: the root
    qsizetype nameAt = 0;

    QByteArrayView folder() const
    {
        return folderSize == 0 ? QByteArrayView("/") : QByteArrayView(native).first(folderSize);
    }
};

FsResult toEntryPath(const QString& path, bool followFolders, EntryPath& out)
{
    std::optional<QByteArray> native = FileSystem::nativePath(path);
    if (!native) {
        return FsResult::failure(EINVAL, u"not a usable path: "_s + path);
    }
    qsizetype size = native->size();
    while (size > 1 && native->at(size - 1) == '/') {
        --size;
    }
    native->truncate(size);
    // nativePath() gave an absolute path, so there is a slash.
    const qsizetype slash = native->lastIndexOf('/');
    const QByteArrayView name = QByteArrayView(*native).sliced(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") {
        return FsResult::failure(EINVAL, u"not a path to an entry: "_s + path);
    }
    if (!followFolders && !PathNames::isStandard(path)) {
        return FsResult::failure(EINVAL, u"not a path in standard form: "_s + path);
    }
    out.folderSize = slash;
    while (out.folderSize > 1 && native->at(out.folderSize - 1) == '/') {
        --out.folderSize;
    }
    out.nameAt = slash + 1;
    out.native = std::move(*native);
    return FsResult::success();
}

FsResult openFolderOf(const QString& path, const QByteArray& folder, bool followFolders,
                      std::shared_ptr<const Fd>& out)
{
    const int readable = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const auto openFolder = [&](int flags) {
        return followFolders ? ::open(folder.constData(), flags) : openWithoutLinks(folder, flags);
    };
    int fd = openFolder(readable);
    // A folder we may write in but not list still serves for the *at() calls.
    if (fd < 0 && errno == EACCES) {
        fd = openFolder(O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (errno == ELOOP && !followFolders) {
            return linkOnPath(path);
        }
        return FsResult::fromErrno(u"cannot open the folder of "_s + path);
    }
    out = std::make_shared<const Fd>(fd);
    return FsResult::success();
}

// Like openWalkingFromRoot, but a missing folder is made on the way.
int openMakingWalk(const QByteArray& folder)
{
    Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        return -1;
    }
    for (const QByteArray& component : folder.split('/')) {
        if (component.isEmpty()) {
            continue;
        }
        constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        int next = openComponent(current.get(), component.constData(), flags);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(current.get(), component.constData(), 0777) != 0 && errno != EEXIST) {
                return -1;
            }
            next = openComponent(current.get(), component.constData(), flags);
        }
        if (next < 0) {
            return -1;
        }
        current.reset(next);
    }
    // Reopened for use (fsync, listing) now that it exists.
    return ::openat(current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

void FileSystemDetail::setWalkingFromRootOnly(bool only)
{
    walkingFromRootOnly() = only;
}

FsResult OpenedEntry::openMakingFolders(const QString& path, OpenedEntry& out)
{
    out = OpenedEntry();
    EntryPath entry;
    if (FsResult result = toEntryPath(path, false, entry); !result.ok()) {
        return result;
    }
    const int fd = openMakingWalk(entry.folder().toByteArray());
    if (fd < 0) {
        if (errno == ELOOP) {
            return linkOnPath(path);
        }
        return FsResult::fromErrno(u"cannot make the folder of "_s + path);
    }
    out.m_folder = std::make_shared<const Fd>(fd);
    out.m_native = std::move(entry.native);
    out.m_nameAt = entry.nameAt;
    out.m_path = path;
    return FsResult::success();
}

OpenedEntry OpenedEntry::sibling(const QString& name) const
{
    OpenedEntry other;
    other.m_folder = m_folder;
    other.m_native = m_native.first(m_nameAt) + name.toUtf8();
    other.m_nameAt = m_nameAt;
    const qsizetype slash = m_path.lastIndexOf(u'/');
    other.m_path = (slash <= 0 ? u"/"_s : m_path.first(slash) + u'/') + name;
    return other;
}

FsResult OpenedEntry::open(const QString& path, OpenedEntry& out)
{
    return openAs(path, false, out);
}

FsResult OpenedEntry::openFollowingFolders(const QString& path, OpenedEntry& out)
{
    return openAs(path, true, out);
}

FsResult OpenedEntry::openAs(const QString& path, bool followFolders, OpenedEntry& out)
{
    out = OpenedEntry();
    EntryPath entry;
    if (FsResult result = toEntryPath(path, followFolders, entry); !result.ok()) {
        return result;
    }
    if (FsResult opened =
            openFolderOf(path, entry.folder().toByteArray(), followFolders, out.m_folder);
        !opened.ok()) {
        return opened;
    }
    out.m_native = std::move(entry.native);
    out.m_nameAt = entry.nameAt;
    out.m_path = path;
    return FsResult::success();
}

FsResult OpenedEntry::status(struct stat& st) const
{
    if (::fstatat(folder(), nameData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return FsResult::fromErrno(u"cannot look at "_s + m_path);
    }
    return FsResult::success();
}

FsResult OpenedEntry::identity(FileIdentity& out, struct stat* st) const
{
    struct statx sx = {};
    const unsigned int wanted = STATX_TYPE | STATX_MODE | STATX_INO | STATX_CTIME | STATX_BTIME |
                                (st ? STATX_BASIC_STATS : 0);
    if (::statx(folder(), nameData(), AT_SYMLINK_NOFOLLOW, wanted, &sx) != 0) {
        return FsResult::fromErrno(u"cannot look at "_s + m_path);
    }
    const auto nanoseconds = [](const struct statx_timestamp& time) {
        return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec);
    };
    out.device = ::makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.inode = sx.stx_ino;
    out.birthTime = (sx.stx_mask & STATX_BTIME) != 0;
    out.nanoseconds = nanoseconds(out.birthTime ? sx.stx_btime : sx.stx_ctime);
    if (st) {
        *st = {};
        st->st_dev = out.device;
        st->st_ino = sx.stx_ino;
        st->st_mode = sx.stx_mode;
        st->st_nlink = sx.stx_nlink;
        st->st_uid = sx.stx_uid;
        st->st_gid = sx.stx_gid;
        st->st_rdev = ::makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
        st->st_size = off_t(sx.stx_size);
        st->st_blksize = blksize_t(sx.stx_blksize);
        st->st_blocks = blkcnt_t(sx.stx_blocks);
        st->st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
        st->st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
        st->st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    }
    return FsResult::success();
}

FsResult FolderCache::open(const QString& path, OpenedEntry& out)
{
    out = OpenedEntry();
    const bool followFolders = m_links == Links::FollowedInFolders;
    EntryPath entry;
    if (FsResult result = toEntryPath(path, followFolders, entry); !result.ok()) {
        return result;
    }
    // A pass usually meets the items of one folder one after the other.
    if (!m_last || entry.folder() != m_lastFolder) {
        QByteArray folder = entry.folder().toByteArray();
        std::shared_ptr<const Fd> known = m_folders.value(folder);
        if (!known) {
            if (FsResult opened = openFolderOf(path, folder, followFolders, known); !opened.ok()) {
                return opened;
            }
            if (m_folders.size() >= maxCachedFolders) {
                m_folders.clear();
            }
            m_folders.insert(folder, known);
        }
        m_last = std::move(known);
        m_lastFolder = std::move(folder);
    }
    out.m_folder = m_last;
    out.m_native = std::move(entry.native);
    out.m_nameAt = entry.nameAt;
    out.m_path = path;
    return FsResult::success();
}
