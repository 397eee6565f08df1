// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing and reading whole files.

#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

FsResult FileSystem::writeAtomically(const QString& path, QByteArrayView data, mode_t mode)
{
    SplitPath split;
    if (FsResult result = splitPath(path, split); !result.ok()) {
        return result;
    }
    Fd folder;
    if (FsResult result = openFolder(split.folder, folder, path); !result.ok()) {
        return result;
    }

    QByteArray temporary;
    Fd file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = randomName(".ephemora-write-");
        file.reset(::openat(folder.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
        if (!file.valid() && errno != EEXIST) {
            break;
        }
    }
    if (!file.valid()) {
        return FsResult::fromErrno(u"cannot create a temporary file beside "_s + path);
    }

    const auto fail = [&](const QString& what) {
        const int error = errno;
        file.reset();
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return FsResult::failure(error, what + path);
    };
    // The umask may have narrowed the mode at creation; the file gets exactly what was asked.
    if (::fchmod(file.get(), mode & 07777) != 0) {
        return fail(u"cannot set the mode of the new "_s);
    }
    if (!writeAll(file.get(), data.data(), data.size())) {
        return fail(u"cannot write "_s);
    }
    if (::fdatasync(file.get()) != 0) {
        return fail(u"cannot flush "_s);
    }
    if (!file.close()) {
        return fail(u"cannot write "_s);
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), split.name.constData()) !=
        0) {
        return fail(u"cannot replace "_s);
    }
    if (::fsync(folder.get()) != 0) {
        return FsResult::fromErrno(u"cannot flush the folder of "_s + path);
    }
    return FsResult::success();
}

FsResult FileSystem::writeNewFile(const QString& path, QByteArrayView data, mode_t mode)
{
    const auto native = nativePath(path);
    if (!native) {
        return FsResult::failure(EINVAL, u"not a usable path: "_s + path);
    }
    Fd file(::open(native->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   mode & 07777));
    if (!file.valid()) {
        return FsResult::fromErrno(u"cannot create "_s + path);
    }
    if (::fchmod(file.get(), mode & 07777) != 0 ||
        !writeAll(file.get(), data.data(), data.size()) || !file.close()) {
        const FsResult failed = FsResult::fromErrno(u"cannot write "_s + path);
        file.reset();
        ::unlink(native->constData());
        return failed;
    }
    return FsResult::success();
}

ReadResult FileSystem::readAll(const QString& path)
{
    ReadResult result;
    const auto native = nativePath(path);
    if (!native) {
        result.status = FsResult::failure(EINVAL, u"not a usable path: "_s + path);
        return result;
    }
    // Non-blocking so that a FIFO at the path cannot hang us; it is refused below anyway.
    Fd file(::open(native->constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st = {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0) {
        result.status = FsResult::fromErrno(u"cannot read "_s + path);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.status = FsResult::failure(EISDIR, u"cannot read "_s + path);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FsResult::failure(EINVAL, u"not a regular file: "_s + path);
        return result;
    }

    QByteArray data;
    // One byte beyond the size, so a file that did not change is read to its end in one go.
    data.resize(qsizetype(st.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            data.resize(data.size() * 2);
        }
        const ssize_t got = retryOnInterrupt(
            [&] { return ::read(file.get(), data.data() + filled, size_t(data.size() - filled)); });
        if (got < 0) {
            result.status = FsResult::fromErrno(u"cannot read "_s + path);
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    data.truncate(filled);
    result.data = std::move(data);
    return result;
}
