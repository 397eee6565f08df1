// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileSystem.h"

#include "core/files/FileSystemPrivate.h"
#include "core/files/OpenedEntry.h"
#include "core/text/Utf8.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

// ---- results ----

QString FsResult::message() const
{
    const char* description = ::strerrordesc_np(error);
    QString text = description ? QString::fromUtf8(description) : u"Unknown error %1"_s.arg(error);
    if (!detail.isEmpty()) {
        text = detail + u": "_s + text;
    }
    // File names may hold line breaks; a log line must stay one line.
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

FsResult FsResult::failure(int error, QString detail)
{
    FsResult result;
    result.error = error != 0 ? error : EIO;
    result.detail = std::move(detail);
    return result;
}

FsResult FsResult::fromErrno(QString detail)
{
    return failure(errno, std::move(detail));
}

bool ReadResult::missing() const
{
    return status.error == ENOENT || status.error == ENOTDIR;
}

// ---- shared helpers ----

namespace FileSystemDetail {

FsResult splitPath(const QString& path, SplitPath& out)
{
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        return FsResult::failure(EINVAL, u"not a usable path: "_s + path);
    }
    QByteArrayView bytes = *native;
    while (bytes.size() > 1 && bytes.endsWith('/')) {
        bytes.chop(1);
    }
    // nativePath() gave an absolute path, so there is a slash.
    const qsizetype slash = bytes.lastIndexOf('/');
    QByteArrayView name = bytes.sliced(slash + 1);
    QByteArrayView folder = bytes.first(slash);
    while (folder.size() > 1 && folder.endsWith('/')) {
        folder.chop(1);
    }
    if (folder.isEmpty()) {
        folder = "/";
    }
    if (name.isEmpty() || name == "." || name == "..") {
        return FsResult::failure(EINVAL, u"not a path to an entry: "_s + path);
    }
    out.folder = folder.toByteArray();
    out.name = name.toByteArray();
    return FsResult::success();
}

FsResult openFolder(const QByteArray& folder, Fd& out, const QString& shownPath)
{
    out.reset(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!out.valid()) {
        return FsResult::fromErrno(u"cannot open the folder of "_s + shownPath);
    }
    return FsResult::success();
}

QByteArray randomName(const char* prefix)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(prefix);
    for (int i = 0; i < 8; ++i) {
        name.append(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    }
    return name;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = retryOnInterrupt([&] { return ::write(fd, data, size_t(size)); });
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QString shown(const QByteArray& native)
{
    return QString::fromUtf8(native);
}

} // namespace FileSystemDetail

// ---- paths and kinds ----

FileKind FileSystemDetail::kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::File;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    if (S_ISLNK(mode)) {
        return FileKind::Symlink;
    }
    return FileKind::Other;
}

namespace {

// A folder this call has just made gets exactly the asked permissions, whatever the umask;
// a set-group-ID bit inherited from the parent is kept.
FsResult settleMode(const char* folder, mode_t mode, const QString& path)
{
    Fd fd(::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        return FsResult::fromErrno(u"cannot set the mode of "_s + path);
    }
    if ((st.st_mode & 0777) != (mode & 0777)) {
        const mode_t wanted = (st.st_mode & 07000) | (mode & 0777);
        if (::fchmod(fd.get(), wanted) != 0) {
            return FsResult::fromErrno(u"cannot set the mode of "_s + path);
        }
    }
    return FsResult::success();
}

} // namespace

std::optional<QByteArray> FileSystem::nativePath(const QString& path)
{
    // A relative path would be taken against whatever the current folder happens to be.
    if (!path.startsWith(u'/')) {
        return std::nullopt;
    }
    const char16_t* chars = QStringView(path).utf16();
    const qsizetype size = path.size();
    // Most paths hold neither a NUL nor a surrogate: one quick look over all of them first (a
    // NUL wraps round to the top; the surrogates and all above them are looked at closer).
    char16_t highest = 0;
    for (qsizetype i = 0; i < size; ++i) {
        highest = std::max(highest, char16_t(chars[i] - 1));
    }
    const bool unusual = highest >= 0xd7ff;
    for (qsizetype i = 0; unusual && i < size; ++i) {
        const char16_t c = chars[i];
        if (c == 0) {
            return std::nullopt;
        }
        // A lone surrogate has no UTF-8 form; converting it would name some other file.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(chars[i + 1])) {
                return std::nullopt;
            }
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return std::nullopt;
        }
    }
    return path.toUtf8();
}

std::optional<QString> FileSystem::pathFromNative(QByteArrayView bytes)
{
    if (bytes.contains('\0') || !Utf8::isValid(bytes)) {
        return std::nullopt;
    }
    return QString::fromUtf8(bytes);
}

FileKind FileSystem::kind(const QString& path)
{
    const auto native = nativePath(path);
    struct stat st = {};
    if (!native || ::lstat(native->constData(), &st) != 0) {
        return FileKind::Missing;
    }
    return kindOfMode(st.st_mode);
}

FileKind FileSystem::kindFollowingLinks(const QString& path)
{
    const auto native = nativePath(path);
    struct stat st = {};
    if (!native || ::stat(native->constData(), &st) != 0) {
        return FileKind::Missing;
    }
    return kindOfMode(st.st_mode);
}

bool FileSystem::exists(const QString& path)
{
    return kind(path) != FileKind::Missing;
}

bool FileSystem::isDirectory(const QString& path)
{
    return kind(path) == FileKind::Directory;
}

FsResult FileSystem::createDirectories(const QString& path, mode_t mode)
{
    const auto native = nativePath(path);
    if (!native) {
        return FsResult::failure(EINVAL, u"not a usable path: "_s + path);
    }
    QByteArray bytes = *native;
    const qsizetype size = bytes.size();
    // Each prefix that ends a component, from the top down; the kernel follows links on the
    // way as it would for any later use of the path.
    for (qsizetype end = 1; end <= size; ++end) {
        if (end < size && bytes[end] != '/') {
            continue;
        }
        if (bytes[end - 1] == '/') {
            continue; // the root, or a repeated separator
        }
        // Cut the text at this component for the call, and put the separator back after.
        char* data = bytes.data();
        const char saved = data[end];
        data[end] = '\0';
        const char* prefix = data;
        FsResult result;
        struct stat st = {};
        if (::stat(prefix, &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                result = FsResult::failure(ENOTDIR, u"cannot create "_s + path + u", "_s +
                                                        shown(QByteArray(prefix)) +
                                                        u" is not a folder"_s);
            }
        } else if (errno != ENOENT) {
            result = FsResult::fromErrno(u"cannot create "_s + path);
        } else if (::mkdir(prefix, mode & 07777) == 0) {
            result = settleMode(prefix, mode, path);
        } else if (errno != EEXIST || ::stat(prefix, &st) != 0 || !S_ISDIR(st.st_mode)) {
            result = FsResult::fromErrno(u"cannot create "_s + path);
        }
        data[end] = saved;
        if (!result.ok()) {
            return result;
        }
    }
    return FsResult::success();
}

// ---- removal ----

FsResult FileSystem::removeEntry(const OpenedEntry& entry)
{
    return removeAt(entry.folder(), entry.nameData(), entry.nativePath(), false);
}

namespace {

FsResult removeFollowingFolders(const QString& path, bool ownTree)
{
    OpenedEntry entry;
    if (FsResult opened = OpenedEntry::openFollowingFolders(path, entry); !opened.ok()) {
        return opened;
    }
    return removeAt(entry.folder(), entry.nameData(), entry.nativePath(), ownTree);
}

} // namespace

FsResult FileSystem::removeRecursively(const QString& path)
{
    return removeFollowingFolders(path, false);
}

FsResult FileSystem::removeOwnTree(const QString& path)
{
    return removeFollowingFolders(path, true);
}

FsResult FileSystem::checkRemovable(const OpenedEntry& entry, const struct stat& st)
{
    return FileSystemDetail::checkRemovable(entry.folder(), entry.nameData(), st,
                                            entry.nativePath());
}

FsResult FileSystem::checkFolderWritable(const OpenedEntry& entry, struct stat& folderSt)
{
    const QByteArray path = entry.nativePath();
    return FileSystemDetail::checkFolderWritable(
        entry.folder(), folderSt,
        path.first(std::max<qsizetype>(path.size() - entry.name().size() - 1, 1)));
}

FsResult FileSystem::checkEntryRemovable(const OpenedEntry& entry, const struct stat& folderSt,
                                         const struct stat& st)
{
    return FileSystemDetail::checkEntryRemovable(entry.folder(), entry.nameData(), folderSt, st,
                                                 entry.nativePath());
}

std::optional<QString> FileSystem::resolvePath(const QString& path)
{
    const auto native = nativePath(path);
    if (!native) {
        return std::nullopt;
    }
    char resolved[PATH_MAX];
    if (!::realpath(native->constData(), resolved)) {
        return std::nullopt;
    }
    return pathFromNative(QByteArrayView(resolved, qsizetype(::strlen(resolved))));
}

std::optional<QString> FileSystem::resolveFolders(const QString& path)
{
    SplitPath split;
    if (!splitPath(path, split).ok()) {
        return std::nullopt;
    }
    const std::optional<QString> name = pathFromNative(split.name);
    const std::optional<QString> folder = pathFromNative(split.folder);
    if (!name || !folder) {
        return std::nullopt;
    }
    const std::optional<QString> resolved = resolvePath(*folder);
    if (!resolved) {
        return std::nullopt;
    }
    return (*resolved == u"/"_s ? *resolved : *resolved + u'/') + *name;
}
