// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers shared by the file operations; not for use outside them.

#include "core/files/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

#include <cerrno>

namespace FileSystemDetail {

// An owned file descriptor, closed on destruction; close() reports the close error.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept
        : m_fd(other.release())
    {
    }
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    // Closes now; false with errno set when the kernel reports an error (a late write error
    // on some file systems shows up only here).
    bool close()
    {
        const int fd = release();
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

// A path split into its folder and its last component, as the *at() calls want them.
struct SplitPath {
    QByteArray folder; // "/" for an entry of the root, "." for a bare name
    QByteArray name;   // never empty, ".", ".." or containing "/"
};

// The native form of path split into folder and name; EINVAL when there is no such split
// (empty text, a NUL, the root, or a last component of "." or "..").
FsResult splitPath(const QString& path, SplitPath& out);

// Opens a folder to work inside it (following links on the way, as any path lookup does).
FsResult openFolder(const QByteArray& folder, Fd& out, const QString& shownPath);

// "prefix" followed by random letters and digits; hidden when prefix starts with a dot.
QByteArray randomName(const char* prefix);

// Writes all of data, looping on short writes and EINTR.
bool writeAll(int fd, const char* data, qsizetype size);

// Removes name inside the folder dirFd, a folder with everything in it, never following a
// link. With ownCopy the folders are first made writable: used on copies we made ourselves,
// whose folders may already carry a read-only mode taken from the source.
FsResult removeAt(int dirFd, const char* name, const QByteArray& shownPath, bool ownCopy);

// The text of native bytes for messages only: invalid UTF-8 shown with replacement marks.
QString shown(const QByteArray& native);

} // namespace FileSystemDetail
