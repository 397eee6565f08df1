// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A dbus-daemon of the test's own. By default it has no service directories: nothing on it is
// started on demand, so a name is owned exactly when the test registers it. Each connection made
// through it is a separate peer on that bus with its own unique name.
class PrivateBus {
public:
    // A name the bus starts on demand, through systemd's activation protocol: the bus asks the
    // owner of org.freedesktop.systemd1 for the unit, so a test that owns that name sees every
    // start the bus would make, in the order of the calls that caused it.
    struct Activatable {
        QString name;
        QString unit;
    };

    explicit PrivateBus(const QList<Activatable>& activatable = {})
    {
        if (!m_dir.isValid()) {
            return;
        }
        QByteArray serviceDir;
        if (!activatable.isEmpty()) {
            serviceDir = QFile::encodeName(m_dir.filePath(QStringLiteral("services")));
            if (!QDir().mkpath(QFile::decodeName(serviceDir))) {
                return;
            }
        }
        for (const Activatable& service : activatable) {
            QFile entry(QFile::decodeName(serviceDir) + u'/' + service.name +
                        QStringLiteral(".service"));
            if (!entry.open(QIODevice::WriteOnly)) {
                return;
            }
            entry.write("[D-BUS Service]\nName=" + service.name.toUtf8() +
                        "\nExec=/bin/false\nSystemdService=" + service.unit.toUtf8() + "\n");
        }
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        file.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=" +
            QFile::encodeName(m_dir.path()) +
            "</listen>\n"
            "  <auth>EXTERNAL</auth>\n" +
            (serviceDir.isEmpty() ? QByteArray()
                                  : QByteArray("  <servicedir>" + serviceDir + "</servicedir>\n")) +
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n");
        file.close();

        QStringList arguments{QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")};
        if (!activatable.isEmpty()) {
            arguments.append(QStringLiteral("--systemd-activation"));
        }
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        // The daemon prints its address once it listens.
        while (m_daemon.waitForReadyRead(10000)) {
            m_buffer += m_daemon.readAllStandardOutput();
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                m_address = QString::fromUtf8(m_buffer.left(end)).trimmed();
                break;
            }
        }
    }

    ~PrivateBus()
    {
        for (const QString& name : std::as_const(m_names)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
        }
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A new peer on the bus; the name only tells the connections apart inside this process.
    QDBusConnection connect(const QString& name)
    {
        const QString unique = name + QStringLiteral("@") + m_address;
        m_names.append(unique);
        return QDBusConnection::connectToBus(m_address, unique);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QByteArray m_buffer;
    QString m_address;
    QStringList m_names;
};
