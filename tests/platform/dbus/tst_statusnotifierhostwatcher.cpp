// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBusTestCase.h"
#include "platform/dbus/StatusNotifierHostWatcher.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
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
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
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
    QStringList items() const { return m_items; }
    // An item registers, as the watcher writes it in its list.
    void addItem(const QString& entry)
    {
        m_items.append(entry);
        m_connection.send(QDBusMessage::createSignal(watcherPath, watcherService,
                                                     u"StatusNotifierItemRegistered"_s)
                          << entry);
    }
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
    QStringList m_items;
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

    // The watcher's program by its process's name: here, this test's own.
    void watcherProgramIsNamed()
    {
        FakeWatcher peer(m_bus->connect(u"panel"_s), true);
        QVERIFY(peer.start());
        StatusNotifierHostWatcher watcher(m_bus->connect(u"program"_s));
        QSignalSpy named(&watcher, &StatusNotifierHostWatcher::watcherProgramChanged);
        watcher.start();
        QVERIFY(named.wait(5000));
        QFile self(u"/proc/self/comm"_s);
        QVERIFY(self.open(QIODevice::ReadOnly));
        QCOMPARE(watcher.watcherProgram(), QString::fromUtf8(self.readAll()).trimmed());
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

    void listedItemsOfThisProcess_data()
    {
        QTest::addColumn<QString>("entry"); // "ICON" stands for the icon's unique bus name
        QTest::addColumn<bool>("ours");
        QTest::newRow("Plasma: the name the item registered")
            << u"NAMED/StatusNotifierItem"_s << true;
        // LXQt lists the unique name of the connection that registered, which for Qt's icon is
        // a connection of its own.
        QTest::newRow("LXQt: the icon's unique name") << u"ICON/StatusNotifierItem"_s << true;
        QTest::newRow("GNOME: unique name and path") << u"ICON@/StatusNotifierItem"_s << true;
        QTest::newRow("another program's item")
            << u"org.kde.StatusNotifierItem-1-1/StatusNotifierItem"_s << false;
        QTest::newRow("a name on the bus no more") << u":1.999/StatusNotifierItem"_s << false;
    }

    void listedItemsOfThisProcess()
    {
        QFETCH(QString, entry);
        QFETCH(bool, ours);
        FakeWatcher peer(m_bus->connect(u"panel"_s), true);
        QVERIFY(peer.start());
        const QDBusConnection icon = m_bus->connect(u"icon"_s);
        StatusNotifierHostWatcher watcher(m_bus->connect(u"program"_s));
        watcher.start();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.isHostRegistered(), 5000);
        QVERIFY(!watcher.listsItemOfThisProcess()); // nothing listed yet

        const QString named =
            u"org.kde.StatusNotifierItem-%1-1"_s.arg(QCoreApplication::applicationPid());
        entry.replace(u"NAMED"_s, named).replace(u"ICON"_s, icon.baseService());
        QSignalSpy changed(&watcher, &StatusNotifierHostWatcher::registeredItemsChanged);
        peer.addItem(entry);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.registeredItems(), QStringList{entry}, 5000);
        if (ours) {
            QTRY_VERIFY_WITH_TIMEOUT(watcher.listsItemOfThisProcess(), 5000);
        } else {
            // Once the bus has answered about the name, if there was a question.
            QVERIFY(BusSync::roundTrip(m_bus->connect(u"program"_s)));
            QVERIFY(!watcher.listsItemOfThisProcess());
        }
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
