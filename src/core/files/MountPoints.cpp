// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/MountPoints.h"

#include "core/files/Fd.h"

#include <QByteArrayList>

#include <fcntl.h>
#include <linux/stat.h> // the kernel's struct statx: glibc's before 2.38 lacks stx_mnt_id
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif

namespace {

// "\040" and its like stand for a space, tab, line break or backslash in a mount point.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto digit = [&](qsizetype at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && digit(i + 1) && digit(i + 2) &&
            digit(i + 3)) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.append(char(value));
            i += 3;
            continue;
        }
        out.append(field[i]);
    }
    return out;
}

// The mount points of /proc/self/mountinfo (the fifth field of each line), sorted. The file is
// kept open: poll() on it tells when the table changed, so it is read again only then.
class MountTable {
public:
    std::optional<QByteArray> atOrBelow(const QByteArray& path)
    {
        const std::lock_guard lock(m_mutex);
        refresh();
        // Sorted, so the path and everything below it follow one another from its place on.
        const bool endsInSlash = path.endsWith('/');
        for (auto at = std::lower_bound(m_points.begin(), m_points.end(), path);
             at != m_points.end() && at->startsWith(path); ++at) {
            if (at->size() == path.size() || endsInSlash || at->at(path.size()) == '/') {
                return *at;
            }
        }
        return std::nullopt;
    }

    bool mountedAt(const QByteArray& path)
    {
        const std::lock_guard lock(m_mutex);
        refresh();
        return std::binary_search(m_points.begin(), m_points.end(), path);
    }

private:
    void refresh()
    {
        if (!m_file.valid()) {
            m_file.reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
            m_read = false;
        }
        if (!m_file.valid()) {
            return; // no /proc: nothing known beyond the mount ids
        }
        if (m_read) {
            struct pollfd watch = {m_file.get(), POLLPRI, 0};
            if (::poll(&watch, 1, 0) <= 0 || !(watch.revents & (POLLPRI | POLLERR))) {
                return;
            }
        }
        QByteArray text;
        char buffer[16384];
        ::lseek(m_file.get(), 0, SEEK_SET);
        for (;;) {
            const ssize_t got = ::read(m_file.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            text.append(buffer, got);
        }
        m_points.clear();
        for (const QByteArray& line : text.split('\n')) {
            const QByteArrayList fields = line.split(' ');
            if (fields.size() > 4) {
                m_points.push_back(unescaped(fields[4]));
            }
        }
        std::sort(m_points.begin(), m_points.end());
        m_read = true;
    }

    std::mutex m_mutex;
    Fd m_file;
    bool m_read = false;
    std::vector<QByteArray> m_points;
};

MountTable& table()
{
    static MountTable instance;
    return instance;
}

} // namespace

std::optional<std::uint64_t> MountPoints::mountIdOf(int fd)
{
    struct statx sx = {};
    if (::syscall(SYS_statx, fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 ||
        !(sx.stx_mask & STATX_MNT_ID)) {
        return std::nullopt;
    }
    return sx.stx_mnt_id;
}

bool MountPoints::mountedAt(const QByteArray& path)
{
    return table().mountedAt(path);
}

std::optional<QByteArray> MountPoints::atOrBelow(const QByteArray& path)
{
    return table().atOrBelow(path);
}
