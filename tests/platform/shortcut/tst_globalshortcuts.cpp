// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "LogCapture.h"
#include "PrivateBus.h"
#include "platform/shortcut/HotKeyManager.h"
#include "platform/shortcut/KGlobalAccelShortcut.h"
#include "platform/shortcut/PortalGlobalShortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// KDE's global accelerator service, as far as we use it.
class FakeKGlobalAccel : public QDBusVirtualObject {
public:
    static inline const QString componentPath = u"/component/io_github_ephemora_Ephemora"_s;

    explicit FakeKGlobalAccel(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }

    bool start()
    {
        return m_connection.registerVirtualObject(QLatin1String(KGlobalAccelShortcut::path),
                                                  this) &&
               m_connection.registerService(QLatin1String(KGlobalAccelShortcut::service));
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append(message.member());
        const QVariantList arguments = message.arguments();
        QVariantList reply;
        if (message.member() == u"setShortcut"_s) {
            actionIds.append(arguments.value(0).toStringList());
            keys = qdbus_cast<QList<int>>(arguments.value(1));
            reply = {QVariant::fromValue(keys)};
        } else if (message.member() == u"getComponent"_s) {
            reply = {QVariant::fromValue(QDBusObjectPath(componentPath))};
        } else if (message.member() == u"doRegister"_s || message.member() == u"setInactive"_s) {
            actionIds.append(arguments.value(0).toStringList());
        }
        connection.send(message.createReply(reply));
        return true;
    }

    void press(const QString& action = QLatin1String(KGlobalAccelShortcut::actionName))
    {
        BusSync::emitSignal(
            m_connection, componentPath, QLatin1String(KGlobalAccelShortcut::componentInterface),
            u"globalShortcutPressed"_s, {QStringLiteral(EPHEMORA_APP_ID), action, qlonglong(1)});
    }

    QStringList calls;
    QList<QStringList> actionIds;
    QList<int> keys;

private:
    QDBusConnection m_connection;
};

// The desktop portal's GlobalShortcuts interface and its sessions.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QDBusConnection connection, uint bindResponse = 0)
        : m_connection(std::move(connection))
        , m_bindResponse(bindResponse)
    {
    }

    bool start()
    {
        return m_connection.registerVirtualObject(QLatin1String(PortalGlobalShortcut::path), this,
                                                  QDBusConnection::SubPath) &&
               m_connection.registerService(QLatin1String(PortalGlobalShortcut::service));
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append(message.member());
        const QString sender = QString(message.service()).remove(u':').replace(u'.', u'_');
        const QString base = QLatin1String(PortalGlobalShortcut::path);
        const QVariantList arguments = message.arguments();
        if (message.member() == u"Close"_s) {
            closed.append(message.path());
            connection.send(message.createReply());
            return true;
        }
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.last());
        const QString request =
            base + u"/request/"_s + sender + u'/' + options.value(u"handle_token"_s).toString();
        QVariantMap results;
        uint response = 0;
        if (message.member() == u"CreateSession"_s) {
            session = base + u"/session/"_s + sender + u'/' +
                      options.value(u"session_handle_token"_s).toString();
            results.insert(u"session_handle"_s, session);
        } else if (message.member() == u"BindShortcuts"_s) {
            boundSession = qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
            const QDBusArgument list = arguments.value(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                bound.insert(id, properties);
            }
            list.endArray();
            response = m_bindResponse;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        BusSync::emitSignal(m_connection, request, u"org.freedesktop.portal.Request"_s,
                            u"Response"_s, {response, results});
        return true;
    }

    void activate(const QString& inSession, const QString& id)
    {
        BusSync::emitSignal(
            m_connection, QLatin1String(PortalGlobalShortcut::path),
            QLatin1String(PortalGlobalShortcut::interfaceName), u"Activated"_s,
            {QVariant::fromValue(QDBusObjectPath(inSession)), id, qulonglong(1), QVariantMap()});
    }

    QStringList calls;
    QString session;
    QString boundSession;
    QMap<QString, QVariantMap> bound;
    QStringList closed;

private:
    QDBusConnection m_connection;
    uint m_bindResponse;
};

} // namespace

class TestGlobalShortcuts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void kdeServiceReportsPresses();
    void kdeServiceIgnoresOthers();
    void portalBindsAndReportsPresses();
    void portalRefusalIsLoggedOnce();
    void withoutServiceTheManagerLogsOnce();

private:
    std::unique_ptr<PrivateBus> m_bus;
    int m_fired = 0;
};

void TestGlobalShortcuts::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isValid());
    m_fired = 0;
}

void TestGlobalShortcuts::cleanup()
{
    m_bus.reset();
}

void TestGlobalShortcuts::kdeServiceReportsPresses()
{
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    const QDBusConnection program = m_bus->connect(u"program"_s);
    auto shortcut = std::make_unique<KGlobalAccelShortcut>(program, [this] { ++m_fired; });

    shortcut->take();
    QTRY_VERIFY(shortcut->isListening());
    QCOMPARE(service.keys,
             QList<int>{QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Y)[0].toCombined()});
    QCOMPARE(service.actionIds.first().mid(0, 2),
             (QStringList{QStringLiteral(EPHEMORA_APP_ID), u"add-selection"_s}));

    service.press();
    QTRY_COMPARE(m_fired, 1);

    shortcut->release();
    shortcut->release();
    QTRY_VERIFY(service.calls.contains(u"setInactive"_s));
    QCOMPARE(service.calls.count(u"setInactive"_s), 1);
    service.press();
    QVERIFY(BusSync::roundTrip(program));
    QCOMPARE(m_fired, 1);
}

void TestGlobalShortcuts::kdeServiceIgnoresOthers()
{
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    KGlobalAccelShortcut shortcut(m_bus->connect(u"program"_s), [this] { ++m_fired; });
    shortcut.take();
    QTRY_VERIFY(shortcut.isListening());

    // Someone else on the bus sending the same signal, and another action of ours: neither
    // fires. The genuine press after them shows they have been handled.
    BusSync::emitSignal(m_bus->connect(u"intruder"_s), FakeKGlobalAccel::componentPath,
                        QLatin1String(KGlobalAccelShortcut::componentInterface),
                        u"globalShortcutPressed"_s,
                        {QStringLiteral(EPHEMORA_APP_ID), u"add-selection"_s, qlonglong(1)});
    service.press(u"another-action"_s);
    service.press();
    QTRY_COMPARE(m_fired, 1);
    QVERIFY(BusSync::roundTrip(m_bus->connect(u"program"_s)));
    QCOMPARE(m_fired, 1);
}

void TestGlobalShortcuts::portalBindsAndReportsPresses()
{
    FakePortal portal(m_bus->connect(u"portal"_s));
    QVERIFY(portal.start());
    LogCapture log;
    const QDBusConnection program = m_bus->connect(u"program"_s);
    PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });

    shortcut.take();
    QTRY_VERIFY(portal.bound.contains(u"add-selection"_s));
    QCOMPARE(portal.boundSession, portal.session);
    QCOMPARE(portal.bound.value(u"add-selection"_s).value(u"preferred_trigger"_s).toString(),
             u"LOGO+SHIFT+y"_s);

    portal.activate(portal.session + u"-other"_s, u"add-selection"_s);
    portal.activate(portal.session, u"something-else"_s);
    portal.activate(portal.session, u"add-selection"_s);
    QTRY_COMPARE(m_fired, 1);
    QVERIFY(BusSync::roundTrip(program));
    QCOMPARE(m_fired, 1);

    shortcut.release();
    shortcut.release();
    QTRY_COMPARE(portal.closed, QStringList{portal.session});
    portal.activate(portal.session, u"add-selection"_s);
    QVERIFY(BusSync::roundTrip(program));
    QCOMPARE(m_fired, 1);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));
}

void TestGlobalShortcuts::portalRefusalIsLoggedOnce()
{
    LogCapture log;
    const QDBusConnection program = m_bus->connect(u"program"_s);
    {
        // No portal on the bus at all.
        PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });
        shortcut.take();
        QTRY_COMPARE(log.lines.size(), 1);
        QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
    }
    log.lines.clear();

    // The user declines the key in the portal's dialogue.
    FakePortal portal(m_bus->connect(u"portal"_s), 1);
    QVERIFY(portal.start());
    PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });
    shortcut.take();
    QTRY_COMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
}

void TestGlobalShortcuts::withoutServiceTheManagerLogsOnce()
{
    // The tests run on the offscreen platform: no X11, no Wayland, no hot key.
    LogCapture log;
    HotKeyManager manager([this] { ++m_fired; });
    manager.registerHotKey();
    manager.registerHotKey();
    manager.unregisterHotKey();
    manager.registerHotKey();
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
    manager.unregisterHotKey();
    manager.unregisterHotKey();
}

QTEST_MAIN(TestGlobalShortcuts)
#include "tst_globalshortcuts.moc"
