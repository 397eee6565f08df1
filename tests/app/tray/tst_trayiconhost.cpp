// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tray icon whatever the order in which the program and a StatusNotifierItem host start. The
// host is a watcher of our own in a child process (Qt asks it synchronously, which this process
// could not answer while it waits).
#include "app/TrayIconHost.h"
#include "platform/dbus/StatusNotifierItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const char watcherFlag[] = "--watcher";
const QString watcherInterface = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;

// A panel's watcher with a host: answers the host question and prints each item that registers.
class Watcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s &&
            message.member() == u"Get"_s) {
            const bool host =
                message.arguments().value(1).toString() == u"IsStatusNotifierHostRegistered"_s;
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(host ? QVariant(true) : QVariant(0)))));
            return true;
        }
        if (message.member() == u"RegisterStatusNotifierItem"_s) {
            std::printf("item %s\n", qPrintable(message.arguments().value(0).toString()));
            std::fflush(stdout);
            connection.send(message.createReply());
            return true;
        }
        if (message.member() == u"RegisterStatusNotifierHost"_s) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }
};

int runWatcher(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerVirtualObject(watcherPath, &watcher) ||
        !bus.registerService(watcherInterface)) {
        return 1;
    }
    bus.send(QDBusMessage::createSignal(watcherPath, watcherInterface,
                                        u"StatusNotifierHostRegistered"_s));
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestTrayIconHost : public QObject {
    Q_OBJECT

    std::unique_ptr<QProcess> m_panel;
    QStringList m_registered;
    bool m_ready = false;

    // A panel with a StatusNotifierItem host comes up.
    void startPanel()
    {
        m_ready = false;
        m_panel = std::make_unique<QProcess>();
        connect(m_panel.get(), &QProcess::readyReadStandardOutput, this, [this] {
            while (m_panel->canReadLine()) {
                const QString line = QString::fromUtf8(m_panel->readLine()).trimmed();
                if (line.startsWith(u"item "_s)) {
                    m_registered.append(line.mid(5));
                } else if (line == u"ready"_s) {
                    m_ready = true;
                }
            }
        });
        m_panel->start(QCoreApplication::applicationFilePath(), {QLatin1String(watcherFlag)});
        QVERIFY(m_panel->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_ready, 10000);
    }

private slots:
    void cleanup()
    {
        if (m_panel) {
            m_panel->kill();
            m_panel->waitForFinished();
            m_panel.reset();
        }
        m_registered.clear();
    }

    // The panel first: Qt's own icon, made as soon as the host answers, not after the wait.
    void hostAlreadyThere()
    {
        startPanel();
        TrayIconHost tray;
        tray.setFallbackDelay(1h); // any icon now came from the host
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        QTRY_VERIFY_WITH_TIMEOUT(tray.icon() != nullptr, 10000);
        QVERIFY(!tray.ownItem());
        QVERIFY(tray.isShownInTray());
        QCOMPARE(noTray.size(), 0);
    }

    // The program first, a host-only panel long after the wait: Qt has settled on the X11 tray
    // by then, so the host gets our own item.
    void hostAfterTheWait()
    {
        TrayIconHost tray;
        tray.setFallbackDelay(10ms);
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        QVERIFY(noTray.wait(10000));
        QVERIFY(tray.icon()); // the X11 icon, waiting for an X11 tray that does not come
        QVERIFY(!tray.isShownInTray());
        QVERIFY(!tray.wasShownInTray());

        startPanel();
        QTRY_VERIFY_WITH_TIMEOUT(tray.ownItem() != nullptr, 10000);
        QVERIFY(!tray.icon()); // one icon, not two
        QTRY_COMPARE_WITH_TIMEOUT(m_registered, QStringList{tray.ownItem()->serviceName()}, 10000);
        QVERIFY(tray.isShownInTray());
        QVERIFY(tray.wasShownInTray());

        // The panel restarts: it learns of the item again.
        m_panel->kill();
        m_panel->waitForFinished();
        m_registered.clear();
        startPanel();
        QTRY_COMPARE_WITH_TIMEOUT(m_registered, QStringList{tray.ownItem()->serviceName()}, 10000);
    }

    void ownItemsClicksReachTheProgram()
    {
        TrayIconHost tray;
        tray.setFallbackDelay(10ms);
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        QVERIFY(noTray.wait(10000));
        startPanel();
        QTRY_VERIFY_WITH_TIMEOUT(tray.ownItem() != nullptr, 10000);

        QSignalSpy activated(&tray, &TrayIconHost::activated);
        QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"h"_s);
        const auto call = [&](const QString& method) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                tray.ownItem()->serviceName(), u"/StatusNotifierItem"_s,
                u"org.kde.StatusNotifierItem"_s, method);
            message.setArguments({100, 10});
            QDBusPendingCallWatcher answer(host.asyncCall(message));
            QSignalSpy finished(&answer, &QDBusPendingCallWatcher::finished);
            QVERIFY(answer.isFinished() || finished.wait(5000));
            QVERIFY(!answer.isError());
        };
        call(u"Activate"_s);
        QCOMPARE(activated.size(), 1);
        call(u"ContextMenu"_s);
        QTRY_VERIFY(tray.menu()->isVisible());
        tray.menu()->close();
        QDBusConnection::disconnectFromBus(u"h"_s);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], watcherFlag) == 0) {
        return runWatcher(argc, argv);
    }
    QApplication app(argc, argv);
    TestTrayIconHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayiconhost.moc"
