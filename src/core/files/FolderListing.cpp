// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading folders: every name at once, or entry by entry with its kind.

#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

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
    const auto generated = [&](const QByteArray& name) {
        if (name.size() != prefix.size() + 8 || !name.startsWith(prefix)) {
            return false;
        }
        return std::all_of(name.begin() + prefix.size(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    };
    qsizetype removed = 0;
    for (const QByteArray& name : std::as_const(names)) {
        struct stat st = {};
        if (generated(name) &&
            ::fstatat(folderFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && ::unlinkat(folderFd.get(), name.constData(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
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
