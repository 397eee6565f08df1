// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileSystem.h"

#include "core/files/FileSystemPrivate.h"
#include "core/files/OpenedEntry.h"
#include "core/text/Utf8.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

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
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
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

namespace {

FileKind kindOfMode(mode_t mode)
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
    const QChar* chars = path.constData();
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == 0) {
            return std::nullopt;
        }
        // A lone surrogate has no UTF-8 form; converting it would name some other file.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(chars[i + 1].unicode())) {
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

// ---- removal, atomic write, reading ----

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

namespace {

// The names of an open folder, read through a descriptor of their own.
bool readNames(int folderFd, QByteArrayList& names)
{
    Fd listed(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    const DirHandle listing(listed.valid() ? ::fdopendir(listed.get()) : nullptr);
    if (!listing) {
        return false;
    }
    listed.release();
    while (const dirent* entry = ::readdir(listing.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
            continue;
        }
        names.append(QByteArray(name));
    }
    return true;
}

} // namespace

std::optional<QStringList> FileSystem::entryNames(const QString& folder)
{
    const auto native = nativePath(folder);
    if (!native) {
        return std::nullopt;
    }
    Fd folderFd(::open(native->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QByteArrayList names;
    if (!folderFd.valid() || !readNames(folderFd.get(), names)) {
        return std::nullopt;
    }
    QStringList result;
    result.reserve(names.size());
    for (const QByteArray& name : std::as_const(names)) {
        if (std::optional<QString> text = pathFromNative(name)) {
            result.append(std::move(*text));
        }
    }
    return result;
}

qsizetype FileSystem::removeTemporaries(const QString& folder, QByteArrayView prefix)
{
    const auto native = nativePath(folder);
    if (!native) {
        return 0;
    }
    Fd folderFd(::open(native->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QByteArrayList names;
    if (!folderFd.valid() || !readNames(folderFd.get(), names)) {
        return 0;
    }
    qsizetype removed = 0;
    for (const QByteArray& name : std::as_const(names)) {
        if (name.startsWith(prefix) &&
            removeAt(folderFd.get(), name.constData(), *native + '/' + name, true).ok()) {
            ++removed;
        }
    }
    return removed;
}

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
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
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

// ---- folder listing ----

struct DirectoryReader::State {
    DirHandle dir;
    QString folder;
};

DirectoryReader::DirectoryReader(const QString& folder)
{
    const auto native = FileSystem::nativePath(folder);
    if (!native) {
        m_status = FsResult::failure(EINVAL, u"not a usable path: "_s + folder);
        return;
    }
    Fd fd(::open(native->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = fd.valid() ? ::fdopendir(fd.get()) : nullptr;
    if (!dir) {
        m_status = FsResult::fromErrno(u"cannot list "_s + folder);
        return;
    }
    fd.release();
    m_state = std::make_unique<State>(State{DirHandle(dir), folder});
}

DirectoryReader::~DirectoryReader() = default;

bool DirectoryReader::isOpen() const
{
    return m_state != nullptr;
}

bool DirectoryReader::next(Entry& entry)
{
    if (!m_state) {
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* found = ::readdir(m_state->dir.get());
        if (!found) {
            if (errno != 0) {
                m_status = FsResult::fromErrno(u"cannot list "_s + m_state->folder);
            }
            return false;
        }
        const char* name = found->d_name;
        if (name[0] == '.') {
            continue; // ".", ".." and hidden names
        }
        FileKind kind = FileKind::Other;
        switch (found->d_type) {
        case DT_REG:
            kind = FileKind::File;
            break;
        case DT_DIR:
            kind = FileKind::Directory;
            break;
        case DT_LNK:
            kind = FileKind::Symlink;
            break;
        case DT_UNKNOWN: {
            struct stat st = {};
            if (::fstatat(::dirfd(m_state->dir.get()), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                continue; // gone since the folder was read
            }
            kind = kindOfMode(st.st_mode);
            break;
        }
        default:
            break;
        }
        entry.name = QByteArrayView(name, qsizetype(::strlen(name)));
        entry.kind = kind;
        return true;
    }
}

std::optional<DirectoryReader::Time> DirectoryReader::birthTime(const Entry& entry) const
{
    if (!m_state || entry.name.isEmpty() || entry.name.size() > NAME_MAX ||
        entry.name.contains('\0')) {
        return std::nullopt;
    }
    // The view need not end in a terminator, so the name is copied; it is short.
    char name[NAME_MAX + 1];
    ::memcpy(name, entry.name.data(), size_t(entry.name.size()));
    name[entry.name.size()] = '\0';

    struct statx sx = {};
    if (::statx(::dirfd(m_state->dir.get()), name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) != 0 ||
        !(sx.stx_mask & STATX_BTIME)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    return Time{milliseconds{sx.stx_btime.tv_sec * 1000LL + sx.stx_btime.tv_nsec / 1000000}};
}
