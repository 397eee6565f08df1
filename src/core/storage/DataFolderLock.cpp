// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/DataFolderLock.h"

#include "core/base/Log.h"
#include "core/files/FileSystem.h"
#include "core/files/TemporaryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

using namespace Qt::Literals::StringLiterals;

DataFolderLock::DataFolderLock(AppPaths paths)
    : m_paths(std::move(paths))
{
}

DataFolderLock::Outcome DataFolderLock::acquire(Use use)
{
    if (isHeld()) {
        return Outcome::Acquired;
    }
    const QString folder = m_paths.dataFolder();
    const QString path = folder + u"/.lock"_s;
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        m_problem = u"Ephemora cannot use the data folder "_s + folder;
        return Outcome::Failed;
    }
    bool writing = true;
    int fd = ::open(native->constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (fd < 0 && use == Use::ReadingOnly && (error == EROFS || error == EACCES)) {
        writing = false;
        fd = ::open(native->constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        error = fd < 0 ? errno : 0;
        if (fd < 0 && error == ENOENT) {
            // None can be made in a folder nobody may write: nobody owns it.
            m_problem.clear();
            return Outcome::Acquired;
        }
    }
    Fd file(fd);
    if (!file.valid()) {
        // O_NOFOLLOW's answer for a link; said so, it tells the user what to remove.
        m_problem = error == ELOOP
                        ? u"Ephemora cannot lock the data folder %1: its .lock is a symbolic "
                          u"link, which Ephemora does not follow; remove %2"_s.arg(folder, path)
                        : u"Ephemora cannot lock the data folder %1: %2"_s.arg(
                              folder, FsResult::failure(error).message());
        return Outcome::Failed;
    }
    if (::flock(file.get(), (writing ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            m_problem = u"Ephemora cannot lock the data folder %1: %2"_s.arg(
                folder, FsResult::fromErrno().message());
            return Outcome::Failed;
        }
        char text[32] = {};
        const ssize_t got = ::pread(file.get(), text, sizeof text - 1, 0);
        const QByteArray holder = QByteArray(text, got > 0 ? got : 0).trimmed();
        m_holder = holder.toLongLong();
        m_problem = holder.isEmpty()
                        ? u"Another Ephemora is using the data folder %1"_s.arg(folder)
                        : u"Another Ephemora (process %1) is using the data folder %2"_s.arg(
                              QString::fromLatin1(holder), folder);
        return Outcome::HeldElsewhere;
    }
    if (!writing) {
        m_file = std::move(file);
        m_problem.clear();
        m_holder = 0;
        return Outcome::Acquired;
    }
    m_writing = true;
    // Who holds it, for the message of the next one that tries.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(file.get(), 0) == 0) {
        [[maybe_unused]] const ssize_t written =
            ::pwrite(file.get(), pid.constData(), pid.size(), 0);
    }
    m_file = std::move(file);
    m_problem.clear();
    m_journal = std::make_unique<TemporaryJournal>(m_paths.dataFolder() + u"/moves-in-flight"_s);
    m_holder = 0;
    return Outcome::Acquired;
}

DataFolderLock::~DataFolderLock() = default;

DataFolderLock::Outcome DataFolderLock::acquireWithin(std::chrono::milliseconds patience,
                                                      const std::function<void()>& meanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Outcome outcome = acquire();
        if (outcome != Outcome::HeldElsewhere || std::chrono::steady_clock::now() >= deadline) {
            return outcome;
        }
        if (meanwhile) {
            meanwhile();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void DataFolderLock::removeLeftovers() const
{
    if (!m_writing) {
        return;
    }
    const qsizetype writes =
        FileSystem::removeTemporaries(m_paths.dataFolder(), ".ephemora-write-");
    // The copies are known by the journal, never by their names alone: a user's file in the
    // Recovery folder, or in the shared Trash, may have any name.
    const qsizetype copies = m_journal->removeLeftovers();
    if (writes + copies > 0) {
        Log::write(u"Ephemora removed %1 unfinished files an earlier run left behind"_s.arg(
            writes + copies));
    }
}
