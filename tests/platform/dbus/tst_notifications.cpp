// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBus.h"
#include "core/text/Localized.h"
#include "platform/dbus/FreedesktopNotificationService.h"

#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString notificationsService = u"org.freedesktop.Notifications"_s;
const QString notificationsPath = u"/org/freedesktop/Notifications"_s;

EphemoraItem makeItem(const QString& id, const QString& displayName)
{
    EphemoraItem item;
    item.id = id;
    item.path = u"/tmp/"_s + displayName;
    item.displayName = displayName;
    return item;
}

// A signal of the notification server's interface, sent by whoever is on the connection.
void emitSignal(const QDBusConnection& from, const QString& name, const QVariantList& arguments)
{
    BusSync::emitSignal(from, notificationsPath, notificationsService, name, arguments);
}

} // namespace

// A notification server of our own: records what it is asked and hands out ids.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
    };

    explicit FakeNotificationServer(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }

    bool start()
    {
        return m_connection.registerObject(notificationsPath, this,
                                           QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(notificationsService);
    }

    QList<Call> calls;
    QStringList capabilities = {u"actions"_s, u"body"_s, u"body-markup"_s, u"sound"_s};
    int capabilityRequests = 0;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout)
    {
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        calls.append(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
        return id;
    }

    QStringList GetCapabilities()
    {
        ++capabilityRequests;
        return capabilities;
    }

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = u"Ephemora tests"_s;
        version = u"1"_s;
        specVersion = u"1.2"_s;
        return u"fake"_s;
    }

    void CloseNotification(uint id) { emitSignal(m_connection, u"NotificationClosed"_s, {id, 3u}); }

private:
    QDBusConnection m_connection;
    uint m_lastId = 40;
};

class TestNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<FreedesktopNotificationService> service;
    QDBusConnection serverConnection{QString()};
    QDBusConnection intruderConnection{QString()};
    QDBusConnection clientConnection{QString()};
    int connectionCount = 0;

    // Sends a warning and waits until the server has answered it; returns the server's call.
    FakeNotificationServer::Call send(const EphemoraItem& item, qint64 minutes = 5)
    {
        const qsizetype before = server->calls.size();
        service->sendWarning(item, minutes);
        [&] { QTRY_COMPARE(server->calls.size(), before + 1); }();
        return server->calls.value(before);
    }

    // Everything the server sent so far (answers included) has reached the service.
    bool settle()
    {
        BusSync::flush(serverConnection);
        return BusSync::roundTrip(clientConnection);
    }

private slots:
    void init()
    {
        bus = std::make_unique<PrivateBus>();
        QVERIFY2(bus->isValid(), "dbus-daemon did not start");
        const QString round = QString::number(++connectionCount);
        serverConnection = bus->connect(u"server"_s + round);
        intruderConnection = bus->connect(u"intruder"_s + round);
        clientConnection = bus->connect(u"client"_s + round);
        QVERIFY(serverConnection.isConnected());
        QVERIFY(intruderConnection.isConnected());
        QVERIFY(clientConnection.isConnected());

        server = std::make_unique<FakeNotificationServer>(serverConnection);
        QVERIFY(server->start());
        service = std::make_unique<FreedesktopNotificationService>(clientConnection);
        // The service has learned who owns the name and what it can show.
        QTRY_VERIFY(server->capabilityRequests > 0);
        QVERIFY(settle());
    }

    void cleanup()
    {
        Localized::setLanguageOverride(std::nullopt);
        service.reset();
        server.reset();
        serverConnection = QDBusConnection(QString());
        intruderConnection = QDBusConnection(QString());
        clientConnection = QDBusConnection(QString());
        bus.reset();
    }

    void notifyCarriesTheWarning_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");

        QTest::newRow("en") << false << u"Ephemora alert"_s
                            << u"report.pdf will self-destruct in 5 minutes."_s;
        QTest::newRow("it") << true << u"Avviso Ephemora"_s
                            << u"report.pdf verr\u00e0 eliminato tra 5 minuti."_s;
    }

    void notifyCarriesTheWarning()
    {
        QFETCH(bool, italian);
        Localized::setLanguageOverride(italian);

        const FakeNotificationServer::Call call = send(makeItem(u"A-1"_s, u"report.pdf"_s), 5);
        QCOMPARE(call.appName, u"Ephemora"_s);
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.appIcon, QStringLiteral(EPHEMORA_APP_ID));
        QTEST(call.summary, "summary");
        QTEST(call.body, "body");
        QCOMPARE(call.actions.size(), 2);
        QCOMPARE(call.actions.first(), u"default"_s);
        QVERIFY(!call.actions.last().isEmpty());
        QCOMPARE(call.hints.value(u"desktop-entry"_s).toString(), QStringLiteral(EPHEMORA_APP_ID));
        QCOMPARE(call.hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);
        QCOMPARE(call.expireTimeout, -1);
    }

    void bodyMarkupIsEscapedOnlyWhereUnderstood_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");

        QTest::newRow("body-markup")
            << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
            << u"Tom &amp; Jerry &lt;1&gt;.txt will self-destruct in 5 minutes."_s;
        QTest::newRow("plain body") << QStringList{u"actions"_s, u"body"_s}
                                    << u"Tom & Jerry <1>.txt will self-destruct in 5 minutes."_s;
    }

    void bodyMarkupIsEscapedOnlyWhereUnderstood()
    {
        QFETCH(QStringList, capabilities);
        Localized::setLanguageOverride(false);
        server->capabilities = capabilities;
        const int requests = server->capabilityRequests;
        service->requestAuthorization();
        QTRY_COMPARE(server->capabilityRequests, requests + 1);
        QVERIFY(settle());

        QTEST(send(makeItem(u"A-1"_s, u"Tom & Jerry <1>.txt"_s)).body, "body");
    }

    void actionInvoked_data()
    {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<bool>("ourId");
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<bool>("activates");

        QTest::newRow("click on our warning") << true << true << u"default"_s << true;
        QTest::newRow("another key on our warning") << true << true << u"other"_s << true;
        QTest::newRow("id we never handed out") << true << false << u"default"_s << false;
        QTest::newRow("our id, sent by a peer that does not own the name")
            << false << true << u"default"_s << false;
    }

    void actionInvoked()
    {
        QFETCH(bool, fromServer);
        QFETCH(bool, ourId);
        QFETCH(QString, actionKey);
        QFETCH(bool, activates);

        QSignalSpy activated(service.get(), &NotificationService::warningActivated);
        const uint id = send(makeItem(u"A-1"_s, u"a.txt"_s)).id;
        QVERIFY(settle());
        emitSignal(fromServer ? serverConnection : intruderConnection, u"ActionInvoked"_s,
                   {ourId ? id : id + 1000, actionKey});

        // A click on a second warning marks the point by which the first signal has been handled.
        const uint barrier = send(makeItem(u"B-2"_s, u"b.txt"_s)).id;
        QVERIFY(settle());
        emitSignal(serverConnection, u"ActionInvoked"_s, {barrier, u"default"_s});
        QTRY_VERIFY(!activated.isEmpty() && activated.last().first() == u"B-2"_s);

        QStringList items;
        for (const QList<QVariant>& arguments : std::as_const(activated)) {
            items << arguments.first().toString();
        }
        const QStringList expected =
            activates ? QStringList{u"A-1"_s, u"B-2"_s} : QStringList{u"B-2"_s};
        QCOMPARE(items, expected);
    }

    void aWarningSentAtOnceAfterStartIsKept()
    {
        // The launch tick warns before the service has heard who owns the name.
        service = std::make_unique<FreedesktopNotificationService>(clientConnection);
        QSignalSpy activated(service.get(), &NotificationService::warningActivated);
        const uint id = send(makeItem(u"A-1"_s, u"a.txt"_s)).id;
        QVERIFY(settle());
        emitSignal(serverConnection, u"ActionInvoked"_s, {id, u"default"_s});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"A-1"_s);
    }

    void aWarningStillOutIsReplacedUntilClosed()
    {
        QSignalSpy activated(service.get(), &NotificationService::warningActivated);
        const EphemoraItem item = makeItem(u"A-1"_s, u"a.txt"_s);
        const uint first = send(item).id;
        QVERIFY(settle());
        QCOMPARE(send(item).replacesId, first);
        QVERIFY(settle());

        // Only the server can close it.
        emitSignal(intruderConnection, u"NotificationClosed"_s, {first, 2u});
        QVERIFY(BusSync::roundTrip(clientConnection)); // the service has seen it
        QCOMPARE(send(item).replacesId, first);
        QVERIFY(settle());

        emitSignal(serverConnection, u"NotificationClosed"_s, {first, 2u});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QCOMPARE(send(item).replacesId, 0u);

        // A click on the closed notification names nothing any more.
        emitSignal(serverConnection, u"ActionInvoked"_s, {first, u"default"_s});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(activated.isEmpty());
    }

    void aNewServerDoesNotInheritTheOldOnesIds()
    {
        QSignalSpy activated(service.get(), &NotificationService::warningActivated);
        const uint id = send(makeItem(u"A-1"_s, u"a.txt"_s)).id;
        QVERIFY(settle());

        // The intruder takes over the name; the old server's signals no longer count, nor
        // do the new owner's about ids the old one handed out.
        QVERIFY(serverConnection.unregisterService(notificationsService));
        FakeNotificationServer successor(intruderConnection);
        QVERIFY(successor.start());
        QTRY_VERIFY(successor.capabilityRequests > 0);
        BusSync::flush(intruderConnection);
        QVERIFY(BusSync::roundTrip(clientConnection));

        emitSignal(serverConnection, u"ActionInvoked"_s, {id, u"default"_s});
        emitSignal(intruderConnection, u"ActionInvoked"_s, {id, u"default"_s});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(activated.isEmpty());

        // Nor is the old server's notification something the new one could replace.
        service->sendWarning(makeItem(u"A-1"_s, u"a.txt"_s), 5);
        QTRY_COMPARE(successor.calls.size(), 1);
        QCOMPARE(successor.calls.first().replacesId, 0u);
    }

    void withoutAServerNothingIsSentAndNothingBreaks()
    {
        QSignalSpy activated(service.get(), &NotificationService::warningActivated);
        QVERIFY(serverConnection.unregisterService(notificationsService));
        QVERIFY(BusSync::roundTrip(clientConnection));

        service->requestAuthorization();
        service->sendWarning(makeItem(u"A-1"_s, u"a.txt"_s), 5);
        // The errors for both calls come back before this answer does.
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(server->calls.isEmpty());

        // A server that comes up later gets the next warning, as a new one.
        QVERIFY(serverConnection.registerService(notificationsService));
        QTRY_VERIFY(server->capabilityRequests > 1);
        QVERIFY(settle());
        const FakeNotificationServer::Call call = send(makeItem(u"A-1"_s, u"a.txt"_s));
        QCOMPARE(call.replacesId, 0u);
        QVERIFY(settle());
        emitSignal(serverConnection, u"ActionInvoked"_s, {call.id, u"default"_s});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"A-1"_s);
    }

    void withNoBusAtAllSendingIsHarmless()
    {
        // No session bus: every call fails before it is sent. That is no server, so no call is
        // left waiting (each tick's warnings would pile them up) and nothing is reported,
        // neither a click nor a warning from Qt.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        FreedesktopNotificationService detached(QDBusConnection(u"not connected"_s));
        QSignalSpy activated(&detached, &NotificationService::warningActivated);
        detached.requestAuthorization();
        detached.sendWarning(makeItem(u"A-1"_s, u"a.txt"_s), 5);
        detached.sendWarning(makeItem(u"A-1"_s, u"a.txt"_s), 4);

        QTRY_VERIFY(detached.findChildren<QDBusPendingCallWatcher*>().isEmpty());
        QVERIFY(activated.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
