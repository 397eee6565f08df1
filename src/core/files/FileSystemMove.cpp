// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

namespace {

constexpr size_t copyBufferSize = 256 * 1024;

bool isCopyable(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode);
}

FsResult specialFileFailure(const QByteArray& path)
{
    return FsResult::failure(EOPNOTSUPP, u"cannot copy the special file "_s + shown(path) +
                                             u" to another file system"_s);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Copies one entry with everything in it to another file system. Regular files, folders and
// links only: anything else is refused before it is opened, since opening a FIFO or a device
// can block or act on hardware.
class Copier {
public:
    // Copies the entry srcName of srcDir (described by st) to a new entry dstName of dstDir.
    // created tells whether dstName was made, so the caller knows whether to clean up; an
    // EEXIST with created false means the name was taken.
    FsResult copy(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                  const char* dstName, QByteArray& srcPath, bool& created)
    {
        created = false;
        if (S_ISREG(st.st_mode)) {
            return copyFile(srcDir, srcName, dstDir, dstName, srcPath, created);
        }
        if (S_ISDIR(st.st_mode)) {
            return copyFolder(srcDir, srcName, st, dstDir, dstName, srcPath, created);
        }
        if (S_ISLNK(st.st_mode)) {
            return copyLink(srcDir, srcName, st, dstDir, dstName, srcPath, created);
        }
        return specialFileFailure(srcPath);
    }

private:
    static void takeOwner(int fd, const struct stat& st)
    {
        // Keeps the owner where we may (as root, or a group we belong to); otherwise the copy
        // is ours, as it would be for any copy.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            errno = 0;
        }
    }

    static FsResult setMetadata(int fd, const struct stat& st, const QByteArray& srcPath)
    {
        takeOwner(fd, st);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(fd, st.st_mode & 07777) != 0 || ::futimens(fd, times) != 0) {
            return FsResult::fromErrno(u"cannot keep the mode and times of "_s + shown(srcPath));
        }
        return FsResult::success();
    }

    FsResult copyContent(int in, int out, const QByteArray& srcPath)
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
                return FsResult::fromErrno(u"cannot copy "_s + shown(srcPath));
            }
            if (!m_buffer) {
                m_buffer = std::make_unique<char[]>(copyBufferSize);
            }
            const ssize_t got = ::read(in, m_buffer.get(), copyBufferSize);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return FsResult::fromErrno(u"cannot read "_s + shown(srcPath));
            }
            if (got == 0) {
                return FsResult::success();
            }
            if (!writeAll(out, m_buffer.get(), got)) {
                return FsResult::fromErrno(u"cannot copy "_s + shown(srcPath));
            }
        }
    }

    FsResult copyFile(int srcDir, const char* srcName, int dstDir, const char* dstName,
                      const QByteArray& srcPath, bool& created)
    {
        // O_NONBLOCK: if the entry became a FIFO since we looked, opening it must not hang.
        Fd in(::openat(srcDir, srcName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!in.valid()) {
            return FsResult::fromErrno(u"cannot read "_s + shown(srcPath));
        }
        struct stat opened {};
        if (::fstat(in.get(), &opened) != 0) {
            return FsResult::fromErrno(u"cannot read "_s + shown(srcPath));
        }
        if (!S_ISREG(opened.st_mode)) {
            return specialFileFailure(srcPath);
        }
        Fd out(
            ::openat(dstDir, dstName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid()) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(srcPath));
        }
        created = true;
        if (FsResult result = copyContent(in.get(), out.get(), srcPath); !result.ok()) {
            return result;
        }
        if (FsResult result = setMetadata(out.get(), opened, srcPath); !result.ok()) {
            return result;
        }
        if (::fsync(out.get()) != 0 || !out.close()) {
            return FsResult::fromErrno(u"cannot flush the copy of "_s + shown(srcPath));
        }
        return FsResult::success();
    }

    FsResult copyFolder(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                        const char* dstName, QByteArray& srcPath, bool& created)
    {
        Fd in(::openat(srcDir, srcName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.valid()) {
            return FsResult::fromErrno(u"cannot read the folder "_s + shown(srcPath));
        }
        DirHandle dir(::fdopendir(in.get()));
        if (!dir) {
            return FsResult::fromErrno(u"cannot read the folder "_s + shown(srcPath));
        }
        in.release();
        if (::mkdirat(dstDir, dstName, 0700) != 0) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(srcPath));
        }
        created = true;
        Fd out(::openat(dstDir, dstName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!out.valid()) {
            return FsResult::fromErrno(u"cannot open the copy of "_s + shown(srcPath));
        }

        const int from = ::dirfd(dir.get());
        const qsizetype pathLength = srcPath.size();
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir.get());
            if (!entry) {
                if (errno != 0) {
                    return FsResult::fromErrno(u"cannot read the folder "_s + shown(srcPath));
                }
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
                continue;
            }
            srcPath.append('/').append(name);
            struct stat child {};
            FsResult result;
            if (::fstatat(from, name, &child, AT_SYMLINK_NOFOLLOW) != 0) {
                result = FsResult::fromErrno(u"cannot read "_s + shown(srcPath));
            } else if (!isCopyable(child.st_mode)) {
                result = specialFileFailure(srcPath);
            } else {
                bool childCreated = false;
                result = copy(from, name, child, out.get(), name, srcPath, childCreated);
            }
            if (!result.ok()) {
                return result; // the caller removes the whole partial copy
            }
            srcPath.truncate(pathLength);
        }
        // After the entries, so that adding them does not change the kept times.
        if (FsResult result = setMetadata(out.get(), st, srcPath); !result.ok()) {
            return result;
        }
        if (::fsync(out.get()) != 0 || !out.close()) {
            return FsResult::fromErrno(u"cannot flush the copy of "_s + shown(srcPath));
        }
        return FsResult::success();
    }

    static FsResult copyLink(int srcDir, const char* srcName, const struct stat& st, int dstDir,
                             const char* dstName, const QByteArray& srcPath, bool& created)
    {
        // Some file systems report a size of 0 for links; grow until the text fits.
        QByteArray text;
        qsizetype capacity = st.st_size > 0 ? qsizetype(st.st_size) + 1 : PATH_MAX;
        for (;;) {
            text.resize(capacity);
            const ssize_t length = ::readlinkat(srcDir, srcName, text.data(), size_t(capacity));
            if (length < 0) {
                return FsResult::fromErrno(u"cannot read the link "_s + shown(srcPath));
            }
            if (length < capacity) {
                text.truncate(length);
                break;
            }
            capacity *= 2;
        }
        if (::symlinkat(text.constData(), dstDir, dstName) != 0) {
            return FsResult::fromErrno(u"cannot create the copy of "_s + shown(srcPath));
        }
        created = true;
        if (::fchownat(dstDir, dstName, st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW) != 0) {
            errno = 0;
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(dstDir, dstName, times, AT_SYMLINK_NOFOLLOW) != 0) {
            return FsResult::fromErrno(u"cannot keep the times of "_s + shown(srcPath));
        }
        return FsResult::success();
    }

    std::unique_ptr<char[]> m_buffer;
};

FsResult moveAcrossFileSystems(const QString& source, const QString& target)
{
    SplitPath from;
    SplitPath to;
    if (FsResult result = splitPath(source, from); !result.ok()) {
        return result;
    }
    if (FsResult result = splitPath(target, to); !result.ok()) {
        return result;
    }
    Fd fromFolder;
    Fd toFolder;
    if (FsResult result = openFolder(from.folder, fromFolder, source); !result.ok()) {
        return result;
    }
    if (FsResult result = openFolder(to.folder, toFolder, target); !result.ok()) {
        return result;
    }

    struct stat st {};
    if (::fstatat(fromFolder.get(), from.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return FsResult::fromErrno(u"cannot move "_s + source);
    }
    QByteArray sourcePath = *FileSystem::nativePath(source);
    if (!isCopyable(st.st_mode)) {
        return specialFileFailure(sourcePath);
    }
    // Refused before any copying; the final rename refuses it again if one appears meanwhile.
    struct stat existing {};
    if (::fstatat(toFolder.get(), to.name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return FsResult::failure(EEXIST, u"cannot move "_s + source + u" to "_s + target);
    }

    Copier copier;
    QByteArray temporary;
    FsResult copied;
    bool created = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = randomName(".ephemora-move-");
        copied = copier.copy(fromFolder.get(), from.name.constData(), st, toFolder.get(),
                             temporary.constData(), sourcePath, created);
        if (copied.ok() || created || copied.error != EEXIST) {
            break;
        }
    }
    const auto discardCopy = [&](const char* name) {
        removeAt(toFolder.get(), name, to.folder + '/' + name, true);
    };
    if (!copied.ok()) {
        if (created) {
            discardCopy(temporary.constData());
        }
        return copied;
    }

    if (::renameat2(toFolder.get(), temporary.constData(), toFolder.get(), to.name.constData(),
                    RENAME_NOREPLACE) != 0) {
        const FsResult failed =
            FsResult::fromErrno(u"cannot move "_s + source + u" to "_s + target);
        discardCopy(temporary.constData());
        return failed;
    }
    if (::fsync(toFolder.get()) != 0) {
        // The copy may not survive a crash while the source still exists: keep the source.
        const FsResult failed = FsResult::fromErrno(u"cannot flush the folder of "_s + target);
        discardCopy(to.name.constData());
        return failed;
    }

    // The copy is whole and on disk; only now does the source go.
    if (FsResult removed = removeAt(fromFolder.get(), from.name.constData(), sourcePath, false);
        !removed.ok()) {
        return FsResult::failure(removed.error, u"copied "_s + source + u" to "_s + target +
                                                    u" but "_s + removed.detail);
    }
    return FsResult::success();
}

} // namespace

FsResult FileSystem::move(const QString& source, const QString& target)
{
    const auto from = nativePath(source);
    const auto to = nativePath(target);
    if (!from || !to) {
        return FsResult::failure(EINVAL, u"cannot move "_s + source + u" to "_s + target);
    }
    // Never replaces: an existing target makes this fail with EEXIST.
    if (::renameat2(AT_FDCWD, from->constData(), AT_FDCWD, to->constData(), RENAME_NOREPLACE) ==
        0) {
        return FsResult::success();
    }
    if (errno != EXDEV) {
        return FsResult::fromErrno(u"cannot move "_s + source + u" to "_s + target);
    }
    return moveAcrossFileSystems(source, target);
}
