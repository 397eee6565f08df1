// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBus.h"
#include "StoreFixture.h"
#include "core/engine/ExpiryWarnings.h"
#include "core/text/Localized.h"
#include "platform/dbus/FreedesktopNotificationService.h"

#include <QDBusContext>
#include <QDBusPendingCallWatcher>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString notificationsService = u"org.freedesktop.Notifications"_s;
const QString notificationsPath = u"/org/freedesktop/Notifications"_s;

Notification makeNotification(const QString& key, const QString& body = u"a.txt goes soon."_s)
{
    return {key,
            u"Ephemora alert"_s,
            body,
            {{u"default"_s, u"Keep and open Ephemora"_s}, {u"keep"_s, u"Keep"_s}}};
}

// A signal of the notification server's interface, sent by whoever is on the connection.
void emitSignal(const QDBusConnection& from, const QString& name, const QVariantList& arguments)
{
    BusSync::emitSignal(from, notificationsPath, notificationsService, name, arguments);
}

} // namespace

// A notification server of our own: records what it is asked and hands out ids.
class FakeNotificationServer : public QObject, protected QDBusContext {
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
    QList<uint> closeRequests;
    QStringList capabilities = {u"actions"_s, u"body"_s, u"body-markup"_s, u"sound"_s};
    QString name = u"fake"_s;
    QString vendor = u"Ephemora tests"_s;
    int capabilityRequests = 0;
    int informationRequests = 0;
    // Answers to Notify kept back until the test sends them.
    bool holdAnswers = false;
    QList<QDBusMessage> heldAnswers;

    void sendHeldAnswers()
    {
        for (const QDBusMessage& answer : std::exchange(heldAnswers, {})) {
            m_connection.send(answer);
        }
        BusSync::flush(m_connection);
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout)
    {
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        calls.append(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
        if (holdAnswers) {
            setDelayedReply(true);
            heldAnswers.append(message().createReply(QVariant::fromValue(id)));
        }
        return id;
    }

    QStringList GetCapabilities()
    {
        ++capabilityRequests;
        return capabilities;
    }

    QString GetServerInformation(QString& vendorName, QString& version, QString& specVersion)
    {
        ++informationRequests;
        vendorName = vendor;
        version = u"1"_s;
        specVersion = u"1.2"_s;
        return name;
    }

    void CloseNotification(uint id)
    {
        closeRequests.append(id);
        emitSignal(m_connection, u"NotificationClosed"_s, {id, 3u});
    }

private:
    QDBusConnection m_connection;
    uint m_lastId = 40;
};

// Stands in for systemd on a bus started with systemd activation: records the units the bus
// asks for, which is every start of a service on demand.
class ActivationRecorder : public QObject {
    Q_OBJECT
public:
    explicit ActivationRecorder(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }

    bool start()
    {
        return m_connection.connect(QString(), u"/org/freedesktop/DBus"_s,
                                    u"org.freedesktop.systemd1.Activator"_s, u"ActivationRequest"_s,
                                    this, SLOT(record(QString))) &&
               m_connection.registerService(u"org.freedesktop.systemd1"_s);
    }

    QStringList units;

private slots:
    void record(const QString& unit) { units.append(unit); }

private:
    QDBusConnection m_connection;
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

    // Shows a notification and waits until the server has answered it; returns the server's
    // call.
    FakeNotificationServer::Call send(const Notification& notification)
    {
        const qsizetype before = server->calls.size();
        service->show(notification);
        [&] { QTRY_COMPARE(server->calls.size(), before + 1); }();
        return server->calls.value(before);
    }
    FakeNotificationServer::Call send(const QString& key) { return send(makeNotification(key)); }

    // Everything the server sent so far (answers included) has reached the service.
    bool settle()
    {
        BusSync::flush(serverConnection);
        return BusSync::roundTrip(clientConnection);
    }

    static QStringList keysOf(const QSignalSpy& spy, int argument = 0)
    {
        QStringList keys;
        for (const QList<QVariant>& arguments : spy) {
            keys << arguments.at(argument).toString();
        }
        return keys;
    }

    // Tells the service what the server is, and waits until it has heard.
    void serverIs(const QString& name, const QString& vendor)
    {
        server->name = name;
        server->vendor = vendor;
        const int requests = server->informationRequests;
        service->requestAuthorization();
        QTRY_COMPARE(server->informationRequests, requests + 1);
        QVERIFY(settle());
    }

private slots:
    void initTestCase()
    {
        // Clock times in a zone away from UTC, as a region that writes 24-hour times.
        qputenv("TZ", "EPH-05:30");
        ::tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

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
        QTRY_VERIFY(server->capabilityRequests > 0 && server->informationRequests > 0);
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

    void notifyCarriesTheNotification()
    {
        QSignalSpy delivered(service.get(), &NotificationService::delivered);
        const FakeNotificationServer::Call call =
            send(makeNotification(u"ephemora-warning-A-1"_s, u"report.pdf goes in 4 minutes."_s));
        QCOMPARE(call.appName, u"Ephemora"_s);
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.appIcon, QStringLiteral(EPHEMORA_APP_ID));
        QCOMPARE(call.summary, u"Ephemora alert"_s);
        QCOMPARE(call.body, u"report.pdf goes in 4 minutes."_s);
        QCOMPARE(call.actions,
                 (QStringList{u"default"_s, u"Keep and open Ephemora"_s, u"keep"_s, u"Keep"_s}));
        QCOMPARE(call.hints.value(u"desktop-entry"_s).toString(), QStringLiteral(EPHEMORA_APP_ID));
        QCOMPARE(call.hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);
        // Kept on screen until the user acts: the server's own timeout would take it away.
        QCOMPARE(call.expireTimeout, 0);

        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered.first().at(0).toString(), u"ephemora-warning-A-1"_s);
        QCOMPARE(delivered.first().at(1).toBool(), true);
    }

    void bodyMarkupIsEscapedOnlyWhereUnderstood_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");

        QTest::newRow("body-markup") << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
                                     << u"Tom &amp; Jerry &lt;1&gt;.txt goes."_s;
        QTest::newRow("plain body")
            << QStringList{u"actions"_s, u"body"_s} << u"Tom & Jerry <1>.txt goes."_s;
    }

    void bodyMarkupIsEscapedOnlyWhereUnderstood()
    {
        QFETCH(QStringList, capabilities);
        server->capabilities = capabilities;
        const int requests = server->capabilityRequests;
        service->requestAuthorization();
        QTRY_COMPARE(server->capabilityRequests, requests + 1);
        QVERIFY(settle());

        QTEST(send(makeNotification(u"k"_s, u"Tom & Jerry <1>.txt goes."_s)).body, "body");
    }

    void whatTheServerShows_data()
    {
        using BodyClick = NotificationService::BodyClick;
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("defaultAsButton");
        QTest::addColumn<BodyClick>("click");

        const QStringList withActions{u"actions"_s, u"body"_s};
        QTest::newRow("dunst: the left button closes, the middle one invokes")
            << withActions << u"dunst"_s << u"knopwob"_s << true << false
            << BodyClick::MiddleClickInvokesDefault;
        QTest::newRow("no buttons") << QStringList{u"body"_s} << u"notify-osd"_s
                                    << u"Canonical Ltd"_s << false << false << BodyClick::Unknown;
        QTest::newRow("XFCE's daemon") << withActions << u"Xfce Notify Daemon"_s << u"Xfce"_s
                                       << true << true << BodyClick::Dismisses;
        QTest::newRow("LXQt's daemon") << withActions << u"lxqt-notificationd"_s << u"lxqt.org"_s
                                       << true << true << BodyClick::InvokesDefault;
        QTest::newRow("Plasma") << withActions << u"Plasma"_s << u"KDE"_s << true << false
                                << BodyClick::InvokesDefault;
        QTest::newRow("GNOME Shell") << withActions << u"gnome-shell"_s << u"GNOME"_s << true
                                     << false << BodyClick::InvokesDefault;
        QTest::newRow("mako") << withActions << u"mako"_s << u"emersion"_s << true << false
                              << BodyClick::InvokesDefault;
        QTest::newRow("a server we do not know") << withActions << u"fake"_s << u"Ephemora tests"_s
                                                 << true << false << BodyClick::Unknown;
    }

    void whatTheServerShows()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, name);
        QFETCH(QString, vendor);
        server->capabilities = capabilities;
        serverIs(name, vendor);

        QTEST(service->offersActions(), "actions");
        QTEST(service->showsDefaultActionAsButton(), "defaultAsButton");
        QTEST(service->bodyClick(), "click");
    }

    void actionInvoked_data()
    {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<bool>("ourId");
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<bool>("reported");

        QTest::newRow("click on ours") << true << true << u"default"_s << true;
        QTest::newRow("a button on ours") << true << true << u"keep"_s << true;
        QTest::newRow("id we never handed out") << true << false << u"default"_s << false;
        QTest::newRow("our id, sent by a peer that does not own the name")
            << false << true << u"default"_s << false;
    }

    void actionInvoked()
    {
        QFETCH(bool, fromServer);
        QFETCH(bool, ourId);
        QFETCH(QString, actionKey);
        QFETCH(bool, reported);

        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        const uint id = send(u"A"_s).id;
        QVERIFY(settle());
        emitSignal(fromServer ? serverConnection : intruderConnection, u"ActionInvoked"_s,
                   {ourId ? id : id + 1000, actionKey});

        // A click on a second one marks the point by which the first signal has been handled.
        const uint barrier = send(u"B"_s).id;
        QVERIFY(settle());
        emitSignal(serverConnection, u"ActionInvoked"_s, {barrier, u"default"_s});
        QTRY_VERIFY(!invoked.isEmpty() && invoked.last().first() == u"B"_s);

        QCOMPARE(keysOf(invoked), reported ? (QStringList{u"A"_s, u"B"_s}) : QStringList{u"B"_s});
        if (reported) {
            QCOMPARE(invoked.first().at(1).toString(), actionKey);
        }
    }

    void aNotificationShownAtOnceAfterStartIsKept()
    {
        // The launch tick warns before the service has heard who owns the name.
        service = std::make_unique<FreedesktopNotificationService>(clientConnection);
        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        const uint id = send(u"A"_s).id;
        QVERIFY(settle());
        emitSignal(serverConnection, u"ActionInvoked"_s, {id, u"default"_s});
        QTRY_COMPARE(keysOf(invoked), QStringList{u"A"_s});
    }

    void oneStillShownIsReplacedUntilTheServerClosesIt()
    {
        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        QSignalSpy closed(service.get(), &NotificationService::closed);
        const uint first = send(u"A"_s).id;
        QVERIFY(settle());
        QCOMPARE(send(u"A"_s).replacesId, first);
        QVERIFY(settle());

        // Only the server can close it.
        emitSignal(intruderConnection, u"NotificationClosed"_s, {first, 2u});
        QVERIFY(BusSync::roundTrip(clientConnection)); // the service has seen it
        QVERIFY(closed.isEmpty());
        QCOMPARE(send(u"A"_s).replacesId, first);
        QVERIFY(settle());

        emitSignal(serverConnection, u"NotificationClosed"_s, {first, 2u});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QCOMPARE(keysOf(closed), QStringList{u"A"_s});
        QCOMPARE(send(u"A"_s).replacesId, 0u);

        // A click on the closed one names nothing any more.
        emitSignal(serverConnection, u"ActionInvoked"_s, {first, u"default"_s});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(invoked.isEmpty());
    }

    void closeTakesItOffTheScreen()
    {
        QSignalSpy closed(service.get(), &NotificationService::closed);
        const uint id = send(u"A"_s).id;
        QVERIFY(settle());

        service->close(u"A"_s);
        QTRY_COMPARE(server->closeRequests, QList<uint>{id});
        // The server's word that it is closed is no news to the engine.
        QVERIFY(settle());
        QVERIFY(closed.isEmpty());
        // Nor is the key tied to the old id any more.
        QCOMPARE(send(u"A"_s).replacesId, 0u);
        service->close(u"never shown"_s);
        QVERIFY(settle());
        QCOMPARE(server->closeRequests.size(), 1);
    }

    void closedOnItsWayItIsClosedOnArrival()
    {
        QSignalSpy delivered(service.get(), &NotificationService::delivered);
        service->show(makeNotification(u"A"_s));
        service->close(u"A"_s);
        QTRY_COMPARE(server->closeRequests.size(), 1);
        QCOMPARE(server->closeRequests.first(), server->calls.first().id);

        // Shown again after the close: that one stays.
        service->show(makeNotification(u"B"_s));
        service->close(u"B"_s);
        service->show(makeNotification(u"B"_s));
        QTRY_COMPARE(delivered.size(), 3);
        QVERIFY(settle());
        QCOMPARE(server->closeRequests.size(), 1);
    }

    void aNewServerDoesNotInheritTheOldOnesIds()
    {
        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        QSignalSpy closed(service.get(), &NotificationService::closed);
        QSignalSpy lost(service.get(), &NotificationService::lost);
        QSignalSpy ready(service.get(), &NotificationService::serverKnown);
        const uint id = send(u"A"_s).id;
        QVERIFY(settle());

        // The intruder takes over the name; the old server's signals no longer count, nor
        // do the new owner's about ids the old one handed out.
        QVERIFY(serverConnection.unregisterService(notificationsService));
        FakeNotificationServer successor(intruderConnection);
        QVERIFY(successor.start());
        QTRY_VERIFY(successor.capabilityRequests > 0);
        BusSync::flush(intruderConnection);
        QVERIFY(BusSync::roundTrip(clientConnection));
        // What the old one showed went with it, and nobody closed it.
        QCOMPARE(keysOf(lost), QStringList{u"A"_s});
        QVERIFY(closed.isEmpty());
        // Once the new one has told what it shows, what was lost may go to it.
        QTRY_COMPARE(ready.size(), 1);

        emitSignal(serverConnection, u"ActionInvoked"_s, {id, u"default"_s});
        emitSignal(intruderConnection, u"ActionInvoked"_s, {id, u"default"_s});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(invoked.isEmpty());

        // Nor is the old server's notification something the new one could replace.
        service->show(makeNotification(u"A"_s));
        QTRY_COMPARE(successor.calls.size(), 1);
        QCOMPARE(successor.calls.first().replacesId, 0u);
    }

    // The answer to Notify does not name its sender (Qt 6.8 leaves it empty): the server is
    // the owner known when it was sent.
    void anAnswerFromAReplacedServerIsNotTaken()
    {
        QSignalSpy delivered(service.get(), &NotificationService::delivered);
        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        server->holdAnswers = true;
        const uint id = send(u"A"_s).id;

        QVERIFY(serverConnection.unregisterService(notificationsService));
        FakeNotificationServer successor(intruderConnection);
        QVERIFY(successor.start());
        QTRY_VERIFY(successor.capabilityRequests > 0);
        server->sendHeldAnswers();
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered.first().at(1).toBool(), false);

        // Neither server's word about that id counts.
        emitSignal(serverConnection, u"ActionInvoked"_s, {id, u"default"_s});
        emitSignal(intruderConnection, u"ActionInvoked"_s, {id, u"default"_s});
        QVERIFY(BusSync::roundTrip(clientConnection));
        QVERIFY(invoked.isEmpty());
    }

    void probesNeverStartAServer()
    {
        // A bus on which a notification server would be started on demand.
        const QString unit = u"stand-in-notifications.service"_s;
        PrivateBus activating({{notificationsService, unit}});
        QVERIFY2(activating.isValid(), "dbus-daemon did not start");
        const QDBusConnection systemdBus = activating.connect(u"systemd"_s);
        ActivationRecorder systemd(systemdBus);
        QVERIFY(systemd.start());
        const QDBusConnection program = activating.connect(u"program"_s);
        FreedesktopNotificationService probing(program);
        QSignalSpy delivered(&probing, &NotificationService::delivered);

        // What the program does at start: the owner is looked up and the server asked.
        QVERIFY(BusSync::roundTrip(program));
        probing.requestAuthorization();
        // The bus has handled every question, and what it asked systemd for has arrived.
        QVERIFY(BusSync::roundTrip(program));
        QVERIFY(BusSync::roundTrip(systemdBus));
        QVERIFY2(systemd.units.isEmpty(), qPrintable(systemd.units.join(u' ')));

        // A warning may start one.
        probing.show(makeNotification(u"A"_s));
        QTRY_COMPARE(systemd.units, QStringList{unit});
    }

    void aWarningGoesAgainToANewServer()
    {
        Localized::setLanguageOverride(false);
        serverIs(u"Plasma"_s, u"KDE"_s);
        StoreFixture files;
        EphemoraStore& store = files.makeStore();
        store.admission().addFiles({files.makeFile(u"report.pdf"_s)}, 4, false);
        const QString id = store.items().first().id;
        ExpiryWarnings warnings(&store, *service);
        warnings.sendDue(true);
        QTRY_VERIFY(store.items().first().fiveMinuteWarningSent);
        QCOMPARE(server->calls.size(), 1);

        // Plasma restarts: the name is free for a moment, then another takes it, which shows
        // buttons for the default action.
        QVERIFY(serverConnection.unregisterService(notificationsService));
        QVERIFY(BusSync::roundTrip(clientConnection));
        FakeNotificationServer successor(intruderConnection);
        successor.name = u"Xfce Notify Daemon"_s;
        successor.vendor = u"Xfce"_s;
        QVERIFY(successor.start());
        QTRY_COMPARE(successor.calls.size(), 1);
        const FakeNotificationServer::Call call = successor.calls.first();
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.body, u"report.pdf goes to the Recovery folder at 15:34 (in 4 minutes). "
                            "Keep stops its countdown; Snooze gives it an hour more."_s);
        QCOMPARE(call.actions, (QStringList{u"default"_s, u"Keep"_s, u"snooze"_s, u"Snooze"_s}));
        QTRY_VERIFY(store.items().first().fiveMinuteWarningSent);
        QCOMPARE(server->calls.size(), 1);

        // The new one's Keep is heard.
        emitSignal(intruderConnection, u"ActionInvoked"_s, {call.id, u"default"_s});
        QTRY_VERIFY(store.items().at(store.list().rowOfId(id)).locked);
        QTRY_COMPARE(successor.closeRequests, QList<uint>{call.id});
    }

    // The launch tick warns before the service has heard from the server: the warning waits
    // until the server has said what it is, so its text fits.
    void aWarningAtStartWaitsForTheServersWord()
    {
        Localized::setLanguageOverride(false);
        server->name = u"dunst"_s;
        server->vendor = u"knopwob"_s;
        service = std::make_unique<FreedesktopNotificationService>(clientConnection);
        QVERIFY(!service->knowsServer());
        StoreFixture files;
        EphemoraStore& store = files.makeStore();
        store.admission().addFiles({files.makeFile(u"report.pdf"_s)}, 4, false);
        ExpiryWarnings warnings(&store, *service);
        warnings.sendDue(false);

        QTRY_COMPARE(server->calls.size(), 1);
        QVERIFY(service->knowsServer());
        QCOMPARE(server->calls.first().body,
                 u"report.pdf goes to the Recovery folder at 15:34 (in 4 minutes). "
                 "Middle-click to keep it."_s);
    }

    void withoutAServerNothingIsDelivered()
    {
        QSignalSpy delivered(service.get(), &NotificationService::delivered);
        QSignalSpy invoked(service.get(), &NotificationService::actionInvoked);
        QVERIFY(serverConnection.unregisterService(notificationsService));
        QVERIFY(BusSync::roundTrip(clientConnection));

        service->requestAuthorization();
        service->show(makeNotification(u"A"_s));
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered.first().at(1).toBool(), false);
        QVERIFY(server->calls.isEmpty());

        // A server that comes up later takes the next one, as a new one.
        QVERIFY(serverConnection.registerService(notificationsService));
        QTRY_VERIFY(server->capabilityRequests > 1);
        QVERIFY(settle());
        const FakeNotificationServer::Call call = send(u"A"_s);
        QCOMPARE(call.replacesId, 0u);
        QTRY_COMPARE(delivered.size(), 2);
        QCOMPARE(delivered.last().at(1).toBool(), true);
        emitSignal(serverConnection, u"ActionInvoked"_s, {call.id, u"default"_s});
        QTRY_COMPARE(keysOf(invoked), QStringList{u"A"_s});
    }

    void withNoBusAtAllNothingIsDelivered()
    {
        // No session bus: every call fails before it is sent. That is no server, so no call is
        // left waiting (each tick's warnings would pile them up), each is reported as not
        // delivered, and nothing else is reported, neither a click nor a warning from Qt.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        FreedesktopNotificationService detached(QDBusConnection(u"not connected"_s));
        QSignalSpy delivered(&detached, &NotificationService::delivered);
        QSignalSpy invoked(&detached, &NotificationService::actionInvoked);
        detached.requestAuthorization();
        detached.show(makeNotification(u"A"_s));
        detached.show(makeNotification(u"B"_s));
        detached.close(u"A"_s);
        QVERIFY(delivered.isEmpty()); // never from inside the call

        QTRY_COMPARE(delivered.size(), 2);
        QCOMPARE(keysOf(delivered), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(delivered.first().at(1).toBool(), false);
        QCOMPARE(delivered.last().at(1).toBool(), false);
        QVERIFY(detached.findChildren<QDBusPendingCallWatcher*>().isEmpty());
        QVERIFY(invoked.isEmpty());
    }

    void theWarningsActOnTheStoreThroughTheBus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("snoozed");
        QTest::newRow("a click on the body") << u"default"_s << true << false;
        QTest::newRow("Keep") << u"keep"_s << true << false;
        QTest::newRow("Snooze 1 hour") << u"snooze"_s << false << true;
    }

    void theWarningsActOnTheStoreThroughTheBus()
    {
        QFETCH(QString, action);
        QFETCH(bool, locked);
        QFETCH(bool, snoozed);
        Localized::setLanguageOverride(false);
        serverIs(u"Plasma"_s, u"KDE"_s);
        StoreFixture files;
        EphemoraStore& store = files.makeStore();
        store.admission().addFiles({files.makeFile(u"report.pdf"_s)}, 4, false);
        const QString id = store.items().first().id;
        ExpiryWarnings warnings(&store, *service);
        QSignalSpy panel(&warnings, &ExpiryWarnings::panelRequested);

        warnings.sendDue(true);
        QTRY_COMPARE(server->calls.size(), 1);
        const FakeNotificationServer::Call call = server->calls.first();
        QCOMPARE(call.body, u"report.pdf goes to the Recovery folder at 15:34 (in 4 minutes). "
                            "Click to keep it."_s);
        QCOMPARE(call.expireTimeout, 0);
        // Warned once the server has it.
        QTRY_VERIFY(store.items().first().fiveMinuteWarningSent);

        emitSignal(serverConnection, u"ActionInvoked"_s, {call.id, action});
        QTRY_COMPARE(server->closeRequests, QList<uint>{call.id});
        QCOMPARE(store.items().first().locked, locked);
        QCOMPARE(store.items().first().expiresAt > files.clock.now() + 59min, snoozed);
        QCOMPARE(panel.size(), action == u"default" ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
