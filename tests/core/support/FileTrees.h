// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Building small trees of files on disk and describing them, for the tests of the file
// operations and of what the engine does with them.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

inline QByteArray native(const QString& path)
{
    return path.toUtf8();
}

inline void makeFile(const QString& path, const QByteArray& content, mode_t mode = 0644)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QCOMPARE(::chmod(native(path).constData(), mode), 0);
    // A fixed time in the past, so that a copy which did not keep it shows.
    const struct timespec times[2] = {{1577836800, 123456789}, {1577836800, 123456789}};
    QCOMPARE(::utimensat(AT_FDCWD, native(path).constData(), times, 0), 0);
}

inline void makeFolder(const QString& path, mode_t mode = 0755)
{
    QCOMPARE(::mkdir(native(path).constData(), mode), 0);
    QCOMPARE(::chmod(native(path).constData(), mode), 0);
}

inline void makeLink(const QString& linkText, const QString& path)
{
    QCOMPARE(::symlink(native(linkText).constData(), native(path).constData()), 0);
}

inline void makeFifo(const QString& path)
{
    QCOMPARE(::mkfifo(native(path).constData(), 0644), 0);
}

inline void makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = native(path);
    QVERIFY(size_t(bytes.size()) < sizeof(address.sun_path));
    ::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
    QCOMPARE(bound, 0);
}

// Every entry found at a path, hidden ones included.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One line per entry of a tree: kind, mode, modification time and content or link text.
// Equal descriptions mean a faithful copy (the access time is left out: reading changes it).
inline void describeInto(const QString& path, const QString& relative, QStringList& lines)
{
    struct stat st = {};
    if (::lstat(native(path).constData(), &st) != 0) {
        lines << relative + u" missing"_s;
        return;
    }
    QString line = relative + u' ' + QString::number(st.st_mode, 8) + u' ' +
                   QString::number(st.st_mtim.tv_sec) + u'.' + QString::number(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            line += u' ' +
                    QString::fromLatin1(
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
    } else if (S_ISLNK(st.st_mode)) {
        char text[4096];
        const ssize_t length = ::readlink(native(path).constData(), text, sizeof(text));
        line += u" -> "_s + QString::fromUtf8(text, length < 0 ? 0 : length);
    }
    lines << line;
    if (S_ISDIR(st.st_mode)) {
        const QStringList names = entries(path);
        for (const QString& name : names) {
            describeInto(path + u'/' + name, relative + u'/' + name, lines);
        }
    }
}

inline QStringList describe(const QString& path)
{
    QStringList lines;
    describeInto(path, u"."_s, lines);
    return lines;
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

inline dev_t deviceOf(const QString& path)
{
    struct stat st = {};
    return ::stat(native(path).constData(), &st) == 0 ? st.st_dev : 0;
}

// Runs body as an ordinary user, since root passes every permission check the code under test
// relies on: as root in a child process turned into "nobody" (owning folder first), otherwise
// as we are. body returns an exit status; 0 is success. -1 when it could not be run.
inline int runUnprivileged(const QString& folder, const std::function<int()>& body)
{
    if (::geteuid() != 0) {
        return body();
    }
    const struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        return -1;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The tree under test becomes nobody's, as a user's own files are theirs.
    const QByteArray command = "chown -R " + QByteArray::number(uid) + ':' +
                               QByteArray::number(gid) + " '" + folder.toUtf8() + "'";
    if (std::system(command.constData()) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(126);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
