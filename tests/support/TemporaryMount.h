// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

// A small tmpfs of our own: a file system we can fill on purpose, or simply one that is not the
// file system of the temporary folder. The test runs in a mount namespace of its own (see
// EPHEMORA_MOUNTING_TEST_MAIN), so an ordinary user can mount too and nothing mounted is seen
// outside the test. Where the machine allows neither, isMounted() is false and whyNot() says
// why, for SKIP_WITHOUT_MOUNT.
class TemporaryMount {
public:
    // On a temporary folder of its own.
    explicit TemporaryMount(qint64 sizeBytes)
    {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid()) {
            m_whyNot = QStringLiteral("cannot create a temporary folder to mount on");
            return;
        }
        mountAt(m_folder->path(), sizeBytes);
    }

    // On the existing folder `where`.
    TemporaryMount(qint64 sizeBytes, const QString& where) { mountAt(where, sizeBytes); }

    // A bind mount of the folder source on the existing folder where: the same disk, another
    // mount.
    static std::unique_ptr<TemporaryMount> bind(const QString& source, const QString& where)
    {
        std::unique_ptr<TemporaryMount> mount(new TemporaryMount);
        mount->m_path = where;
        if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(where).constData(),
                    nullptr, MS_BIND, nullptr) != 0) {
            mount->m_whyNot =
                QStringLiteral("cannot bind-mount a folder: ") + QString::fromUtf8(strerror(errno));
        } else {
            mount->m_mounted = true;
        }
        return mount;
    }

    ~TemporaryMount()
    {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        }
    }

    TemporaryMount(const TemporaryMount&) = delete;
    TemporaryMount& operator=(const TemporaryMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString whyNot() const { return m_whyNot; }

    // Gives the process a mount namespace of its own: directly with the right to mount, else
    // inside a user namespace that maps only our own ids, keeping of its privileges only the
    // one to mount, so that permissions still hold as for the ordinary user. Must run while
    // the process has one thread. Without it the mounts fail and the cases are skipped.
    static void enterOwnNamespace()
    {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return;
            }
            writeProcFile("/proc/self/setgroups", "deny");
            if (!writeProcFile("/proc/self/uid_map", idMap(uid)) ||
                !writeProcFile("/proc/self/gid_map", idMap(gid)) || !keepOnlyTheRightToMount()) {
                std::fprintf(stderr, "cannot set up the user namespace: %s\n", strerror(errno));
                return;
            }
        }
        // Our mounts stay in here, and the machine's do not come in.
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }

    // The test's exit status: 77 (skipped, for ctest) when cases were skipped for want of a
    // mount, or of the privileges a mount would have given, and nothing failed.
    static int exitStatus(int failures)
    {
        if (failures == 0 && skippedCases() > 0) {
            std::fprintf(stderr,
                         "SKIP: %d case(s) need a mount or root, which this machine refuses\n",
                         skippedCases());
            return 77;
        }
        // A failure count of 77 would read as skipped.
        return failures == 77 ? 78 : failures;
    }

    static int& skippedCases()
    {
        static int count = 0;
        return count;
    }

private:
    TemporaryMount() = default;

    void mountAt(const QString& where, qint64 sizeBytes)
    {
        m_path = where;
        const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_whyNot =
                QStringLiteral("cannot mount a tmpfs: ") + QString::fromUtf8(strerror(errno));
            return;
        }
        m_mounted = true;
    }

    static QByteArray idMap(unsigned id)
    {
        return QByteArray::number(id) + ' ' + QByteArray::number(id) + " 1";
    }

    static bool writeProcFile(const char* path, const QByteArray& text)
    {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool written = ::write(fd, text.constData(), text.size()) == text.size();
        ::close(fd);
        return written;
    }

    // The namespace's creator holds every capability in it, which would let it read and write
    // past file permissions: all but CAP_SYS_ADMIN leave the effective set.
    static bool keepOnlyTheRightToMount()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) {
            return false;
        }
        data[0].effective = 1u << CAP_SYS_ADMIN;
        data[1].effective = 0;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    QString m_whyNot;
    bool m_mounted = false;
};

// Skips the current case because it needs a mount (or what root could do on it) that the
// machine refuses; ctest then reports the test as skipped.
#define SKIP_WITHOUT_MOUNT(why)                                                                    \
    do {                                                                                           \
        ++TemporaryMount::skippedCases();                                                          \
        QSKIP(qPrintable(why));                                                                    \
    } while (false)

// QTEST_GUILESS_MAIN for a test with TemporaryMount: it enters its own mount namespace first,
// and exits 77 when cases were skipped for want of a mount.
#define EPHEMORA_MOUNTING_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TemporaryMount::enterOwnNamespace();                                                       \
        QTest::Internal::callInitMain<TestObject>();                                               \
        QCoreApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TemporaryMount::exitStatus(QTest::qExec(&tc, argc, argv));                          \
    }
