// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

// A small tmpfs of our own on a temporary folder: a file system we can fill on purpose, or
// simply one that is not the file system of the temporary folder. Mounting needs root (CI runs
// as root); elsewhere isMounted() is false and whyNot() says why, for a QSKIP.
class TemporaryMount {
public:
    explicit TemporaryMount(qint64 sizeBytes)
    {
        if (!m_folder.isValid()) {
            m_whyNot = QStringLiteral("cannot create a temporary folder to mount on");
            return;
        }
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        const QByteArray where = m_folder.path().toUtf8();
        const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_whyNot =
                QStringLiteral("cannot mount a tmpfs: ") + QString::fromUtf8(strerror(errno));
            return;
        }
        m_mounted = true;
    }

    ~TemporaryMount()
    {
        if (m_mounted) {
            ::umount2(m_folder.path().toUtf8().constData(), MNT_DETACH);
        }
    }

    TemporaryMount(const TemporaryMount&) = delete;
    TemporaryMount& operator=(const TemporaryMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString whyNot() const { return m_whyNot; }

private:
    QTemporaryDir m_folder;
    QString m_whyNot;
    bool m_mounted = false;
};
