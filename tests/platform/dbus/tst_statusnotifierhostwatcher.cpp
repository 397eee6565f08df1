// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBusTestCase.h"
#include "platform/dbus/StatusNotifierHostWatcher.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;

} // namespace

// A StatusNotifierWatcher of our own, with a host that comes and goes.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
public:
    FakeWatcher(QDBusConnection connection, bool hostRegistered)
        : m_connection(std::move(connection))
        , m_hostRegistered(hostRegistered)
    {
    }

    bool start()
    {
        return m_connection.registerObject(watcherPath, this,
                                           QDBusConnection::ExportAllProperties |
                                               QDBusConnection::ExportAllSignals) &&
               m_connection.registerService(watcherService);
    }
    void stop() { m_connection.unregisterService(watcherService); }

    bool isHostRegistered() const { return m_hostRegistered; }
    void setHost(bool registered)
    {
        m_hostRegistered = registered;
        m_connection.send(QDBusMessage::createSignal(
            watcherPath, watcherService,
            registered ? u"StatusNotifierHostRegistered"_s : u"StatusNotifierHostUnregistered"_s));
    }

private:
    QDBusConnection m_connection;
    bool m_hostRegistered;
};

class TestStatusNotifierHostWatcher : public PrivateBusTestCase {
    Q_OBJECT
private slots:
    void hostAlreadyThere()
    {
        FakeWatcher peer(m_bus->connect(u"panel"_s), true);
        QVERIFY(peer.start());
        StatusNotifierHostWatcher watcher(m_bus->connect(u"program"_s));
        QSignalSpy changed(&watcher, &StatusNotifierHostWatcher::hostRegisteredChanged);
        watcher.start();
        QVERIFY(changed.wait(5000));
        QVERIFY(watcher.isHostRegistered());
    }

    void watcherWithoutHostIsNoHost()
    {
        FakeWatcher peer(m_bus->connect(u"panel"_s), false);
        QVERIFY(peer.start());
        StatusNotifierHostWatcher watcher(m_bus->connect(u"program"_s));
        QSignalSpy changed(&watcher, &StatusNotifierHostWatcher::hostRegisteredChanged);
        watcher.start();
        // The host registers later (a panel still starting up): that is seen without asking.
        peer.setHost(true);
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.size(), 1);
        QVERIFY(watcher.isHostRegistered());
    }

    void trayStartingAfterTheProgram()
    {
        const QDBusConnection program = m_bus->connect(u"program"_s);
        StatusNotifierHostWatcher watcher(program);
        watcher.start();
        QVERIFY(BusSync::roundTrip(program));
        QVERIFY(!watcher.isHostRegistered());

        FakeWatcher peer(m_bus->connect(u"panel"_s), true);
        QVERIFY(peer.start());
        QTRY_VERIFY_WITH_TIMEOUT(watcher.isHostRegistered(), 5000);
    }

    void hostGoingAway()
    {
        FakeWatcher peer(m_bus->connect(u"panel"_s), true);
        QVERIFY(peer.start());
        StatusNotifierHostWatcher watcher(m_bus->connect(u"program"_s));
        watcher.start();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.isHostRegistered(), 5000);

        peer.setHost(false);
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.isHostRegistered(), 5000);
        peer.setHost(true);
        QTRY_VERIFY_WITH_TIMEOUT(watcher.isHostRegistered(), 5000);
        // The whole watcher leaves the bus (the panel quit).
        peer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.isHostRegistered(), 5000);
    }

    void signalsFromOthersAreNotTheWatchers()
    {
        FakeWatcher peer(m_bus->connect(u"panel"_s), false);
        QVERIFY(peer.start());
        const QDBusConnection program = m_bus->connect(u"program"_s);
        StatusNotifierHostWatcher watcher(program);
        watcher.start();
        QVERIFY(BusSync::roundTrip(program)); // the watcher's answer (no host) is in
        // Someone else on the bus claims a host registered on the watcher's path.
        QDBusConnection stranger = m_bus->connect(u"stranger"_s);
        stranger.send(QDBusMessage::createSignal(watcherPath, watcherService,
                                                 u"StatusNotifierHostRegistered"_s));
        BusSync::flush(stranger);
        QVERIFY(BusSync::roundTrip(program));
        QVERIFY(!watcher.isHostRegistered());
    }
};

QTEST_GUILESS_MAIN(TestStatusNotifierHostWatcher)
#include "tst_statusnotifierhostwatcher.moc"
