// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal is a file of records, each '+' or '-', a native path and a NUL (a path may hold
// any other byte). Appending a record and flushing its data is one write and one fdatasync; a
// record cut short by a crash was never flushed, so its temporary was never made. Once nothing
// is in flight the file is emptied again, so it stays small.

#include "core/files/TemporaryJournal.h"

#include "core/files/FileSystemPrivate.h"
#include "core/files/OpenedEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

namespace {

constexpr QByteArrayView movePrefix = ".ephemora-move-";
constexpr qsizetype randomLetters = 8;

// A trash's info file written ahead of a move that never came: its entry in the trash's
// "files" folder is not there. Only a regular file of that form; anything else stays.
bool removeOrphanTrashInfo(const QByteArray& path)
{
    constexpr QByteArrayView suffix = ".trashinfo";
    constexpr QByteArrayView infoFolder = "/info/";
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = QByteArrayView(path).sliced(slash + 1);
    if (!name.endsWith(suffix) || name.size() == suffix.size() ||
        !QByteArrayView(path).first(slash + 1).endsWith(infoFolder)) {
        return false;
    }
    const QByteArray trashed = path.first(slash + 1 - infoFolder.size()) + "/files/" +
                               name.chopped(suffix.size()).toByteArray();
    struct stat st = {};
    if (::lstat(trashed.constData(), &st) == 0 || errno != ENOENT ||
        ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return ::unlink(path.constData()) == 0;
}

// What was added and not struck out; a record without its NUL was cut short.
QSet<QByteArray> inFlight(const QByteArray& data)
{
    QSet<QByteArray> paths;
    qsizetype at = 0;
    for (;;) {
        const qsizetype end = data.indexOf('\0', at);
        if (end < 0) {
            return paths;
        }
        const QByteArray record = data.sliced(at, end - at);
        at = end + 1;
        if (record.size() < 2) {
            continue;
        }
        if (record.front() == '+') {
            paths.insert(record.sliced(1));
        } else if (record.front() == '-') {
            paths.remove(record.sliced(1));
        }
    }
}

} // namespace

TemporaryJournal::TemporaryJournal(const QString& path)
    : m_path(FileSystem::nativePath(path).value_or(QByteArray()))
{
}

FsResult TemporaryJournal::add(const QByteArray& path)
{
    const std::lock_guard lock(m_mutex);
    if (m_path.isEmpty()) {
        return FsResult::success(); // no usable path: unrecorded, as without a journal
    }
    if (FsResult opened = open(); !opened.ok()) {
        return opened;
    }
    if (!append('+', path) || ::fdatasync(m_file.get()) != 0) {
        return FsResult::fromErrno(u"cannot write the journal "_s + shown(m_path));
    }
    m_inFlight.insert(path);
    return FsResult::success();
}

void TemporaryJournal::remove(const QByteArray& path)
{
    const std::lock_guard lock(m_mutex);
    if (!m_file.valid() || !m_inFlight.remove(path)) {
        return;
    }
    // Not flushed: a lost strike-out names a temporary that is gone, which costs nothing.
    if (m_inFlight.isEmpty()) {
        ::ftruncate(m_file.get(), 0);
    } else {
        append('-', path);
    }
}

qsizetype TemporaryJournal::removeLeftovers()
{
    const std::lock_guard lock(m_mutex);
    // Once this run has moves in flight, what the journal names is theirs.
    if (m_path.isEmpty() || m_file.valid()) {
        return 0;
    }
    const ReadResult read = FileSystem::readAll(shown(m_path));
    qsizetype removed = 0;
    for (const QByteArray& path : inFlight(read.data)) {
        const qsizetype slash = path.lastIndexOf('/');
        const std::optional<QString> text = FileSystem::pathFromNative(path);
        if (slash < 0 || !text) {
            continue;
        }
        if (isTemporaryName(path.sliced(slash + 1))) {
            if (FileSystem::removeOwnTree(*text).ok()) {
                ++removed;
            }
        } else if (removeOrphanTrashInfo(path)) {
            ++removed;
        }
    }
    if (!read.data.isEmpty()) {
        FileSystem::writeAtomically(shown(m_path), {});
    }
    return removed;
}

FsResult TemporaryJournal::open()
{
    if (m_file.valid()) {
        return FsResult::success();
    }
    m_file.reset(
        ::open(m_path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_file.valid()) {
        return FsResult::fromErrno(u"cannot open the journal "_s + shown(m_path));
    }
    // The journal's own name must survive a crash as well as its records.
    SplitPath split;
    Fd folder;
    if (!splitPath(shown(m_path), split).ok() ||
        !openFolder(split.folder, folder, shown(m_path)).ok() || ::fsync(folder.get()) != 0) {
        const FsResult failed =
            FsResult::fromErrno(u"cannot flush the folder of "_s + shown(m_path));
        m_file.reset();
        return failed;
    }
    return FsResult::success();
}

bool TemporaryJournal::append(char kind, const QByteArray& path)
{
    const QByteArray record = kind + path + '\0';
    return writeAll(m_file.get(), record.constData(), record.size());
}

bool TemporaryJournal::isTemporaryName(QByteArrayView name)
{
    if (name.size() != movePrefix.size() + randomLetters || !name.startsWith(movePrefix)) {
        return false;
    }
    for (const char c : name.sliced(movePrefix.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}
