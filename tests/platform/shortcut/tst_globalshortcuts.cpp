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
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What KDE's global accelerator service keeps of one action, across its own restarts (it
// writes them to kglobalshortcutsrc).
struct KeptShortcut {
    QList<int> active;
    QList<int> defaults;
    // Created by doRegister in this run and never given keys: the next key offered is taken.
    bool fresh = true;
    bool present = false;
};
using KeptShortcuts = QMap<QString, KeptShortcut>; // by component and action name

// KDE's global accelerator service as far as we use it, with its rules for setShortcut.
class FakeKGlobalAccel : public QDBusVirtualObject {
public:
    static inline const QString componentPath = u"/component/io_github_ephemora_Ephemora"_s;
    // The flags of KGlobalAccel's setShortcut, with kglobalaccel's own values.
    static constexpr uint setPresent = 2;
    static constexpr uint noAutoloading = 4;
    static constexpr uint isDefault = 8;

    // kept: what an earlier run of the service wrote; all of it is loaded, none of it fresh.
    explicit FakeKGlobalAccel(QDBusConnection connection, KeptShortcuts kept = {})
        : shortcuts(std::move(kept))
        , m_connection(std::move(connection))
    {
        for (KeptShortcut& shortcut : shortcuts) {
            shortcut.fresh = false;
            shortcut.present = false;
        }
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
        const QStringList actionId = arguments.value(0).toStringList();
        const QString key = actionId.mid(0, 2).join(u'/');
        QVariantList reply;
        if (message.member() == u"doRegister"_s) {
            actionIds.append(actionId);
            if (!shortcuts.contains(key)) {
                shortcuts.insert(key, KeptShortcut());
            }
        } else if (message.member() == u"setShortcut"_s) {
            actionIds.append(actionId);
            reply = {QVariant::fromValue(setShortcut(
                key, qdbus_cast<QList<int>>(arguments.value(1)), arguments.value(2).toUInt()))};
        } else if (message.member() == u"getComponent"_s) {
            if (holdComponent) {
                heldComponent = message;
                return true;
            }
            reply = {QVariant::fromValue(QDBusObjectPath(componentPath))};
        } else if (message.member() == u"setInactive"_s) {
            actionIds.append(actionId);
            shortcuts[key].present = false;
        }
        connection.send(message.createReply(reply));
        return true;
    }

    // The answer to getComponent that holdComponent kept back.
    void answerComponent()
    {
        m_connection.send(
            heldComponent.createReply({QVariant::fromValue(QDBusObjectPath(componentPath))}));
    }

    // What System Settings does when the user gives the action another key (or none).
    void userSets(const QList<int>& keys) { setShortcut(actionKey(), keys, noAutoloading); }

    void press(const QString& action = QLatin1String(KGlobalAccelShortcut::actionName))
    {
        BusSync::emitSignal(
            m_connection, componentPath, QLatin1String(KGlobalAccelShortcut::componentInterface),
            u"globalShortcutPressed"_s, {QStringLiteral(EPHEMORA_APP_ID), action, qlonglong(1)});
    }

    static QString actionKey()
    {
        return QStringLiteral(EPHEMORA_APP_ID) + u'/' +
               QLatin1String(KGlobalAccelShortcut::actionName);
    }
    KeptShortcut ours() const { return shortcuts.value(actionKey()); }

    QStringList calls;
    QList<QStringList> actionIds;
    KeptShortcuts shortcuts;
    // getComponent goes unanswered until answerComponent().
    bool holdComponent = false;
    QDBusMessage heldComponent;

private:
    QList<int> setShortcut(const QString& key, const QList<int>& keys, uint flags)
    {
        if (!shortcuts.contains(key)) {
            return {};
        }
        KeptShortcut& shortcut = shortcuts[key];
        if (flags & isDefault) {
            // Defaults do nothing by themselves; only the settings' "Reset" reads them.
            shortcut.defaults = keys;
            return keys;
        }
        if (!(flags & noAutoloading) && !shortcut.fresh) {
            // The service knows this action's key already, and that key stays.
            shortcut.present = shortcut.present || (flags & setPresent);
            return shortcut.active;
        }
        shortcut.active = keys;
        shortcut.present = shortcut.present || (flags & setPresent);
        shortcut.fresh = false;
        return shortcut.active;
    }

    QDBusConnection m_connection;
};

int combined(QKeyCombination keys)
{
    return keys.toCombined();
}

// One shortcut as the portal lists it, D-Bus type (sa{sv}).
struct ListedShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ListedShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ListedShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(ListedShortcut)

namespace {

// How the fake portal answers.
struct PortalBehaviour {
    enum class Registry {
        Present, // as GNOME 48's: a caller it cannot name is refused without a dialogue
        Missing, // older portals: no host registry, and any caller is served
        Fails,   // the registration is turned down (it came after another portal call)
    };
    uint bindResponse = 0;
    Registry registry = Registry::Present;
    bool bindsOurs = true; // the answer lists the shortcut asked for
    // As GNOME 48's portal does: a success answered with 2, the bound list with it.
    bool successAnsweredTwo = false;
};

// The desktop portal's GlobalShortcuts interface and its sessions, with the host registry.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QDBusConnection connection, PortalBehaviour behaviour = {})
        : m_connection(std::move(connection))
        , m_behaviour(behaviour)
    {
        qDBusRegisterMetaType<ListedShortcut>();
        qDBusRegisterMetaType<QList<ListedShortcut>>();
    }
    FakePortal(QDBusConnection connection, uint bindResponse)
        : FakePortal(std::move(connection), PortalBehaviour{bindResponse})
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
        if (message.interface() == QLatin1String(PortalGlobalShortcut::registryInterface)) {
            switch (m_behaviour.registry) {
            case PortalBehaviour::Registry::Missing:
                connection.send(
                    message.createErrorReply(QDBusError::UnknownMethod, u"No such interface"_s));
                break;
            case PortalBehaviour::Registry::Fails:
                connection.send(message.createErrorReply(
                    u"org.freedesktop.portal.Error.Failed"_s,
                    u"Could not register app ID: Connection already associated"_s));
                break;
            case PortalBehaviour::Registry::Present:
                registered.insert(message.service(), arguments.value(0).toString());
                connection.send(message.createReply());
                break;
            }
            return true;
        }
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
            const auto asked = qdbus_cast<QList<ListedShortcut>>(arguments.value(1));
            QList<ListedShortcut> given;
            for (const ListedShortcut& shortcut : asked) {
                bound.insert(shortcut.id, shortcut.properties);
                if (m_behaviour.bindsOurs) {
                    given.append({shortcut.id, {{u"trigger_description"_s, u"Shift+Super+Y"_s}}});
                }
            }
            const bool named =
                registered.value(message.service()) == QStringLiteral(EPHEMORA_APP_ID);
            response = m_behaviour.registry != PortalBehaviour::Registry::Missing && !named
                           ? 2
                           : m_behaviour.bindResponse;
            if (response == 0) {
                results.insert(u"shortcuts"_s, QVariant::fromValue(given));
                response = m_behaviour.successAnsweredTwo ? 2 : 0;
            }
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
    QMap<QString, QString> registered; // app id by the caller's unique name
    QString session;
    QString boundSession;
    QMap<QString, QVariantMap> bound;
    QStringList closed;

private:
    QDBusConnection m_connection;
    PortalBehaviour m_behaviour;
};

// The state of a backend as its owner hears it.
struct StatusLog {
    QList<GlobalShortcut::Status> seen;
    GlobalShortcut::StatusHandler handler()
    {
        return [this](GlobalShortcut::Status status) { seen.append(status); };
    }
};

// A key grab that always succeeds, standing in for the X server's.
class FakeGrab final : public GlobalShortcut {
public:
    void take() override
    {
        ++takes;
        setStatus(Status::Taken);
    }
    void release() override { setStatus(Status::Released); }
    Backend backend() const override { return Backend::X11Grab; }

    int takes = 0;
};

} // namespace

Q_DECLARE_METATYPE(HotKeyStatus::Backend)
Q_DECLARE_METATYPE(HotKeyStatus::State)
Q_DECLARE_METATYPE(HotKeyStatus::Refusal)
Q_DECLARE_METATYPE(PortalBehaviour::Registry)

class TestGlobalShortcuts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backendForSession_data();
    void backendForSession();

    void kdeServiceReportsPresses();
    void kdeServiceReportsAPressBeforeItAnswers();
    void kdeServiceIgnoresOthers();
    void kdeServiceKeepsTheUsersKey_data();
    void kdeServiceKeepsTheUsersKey();
    void kdeServiceMissingIsReported();
    void portalBindsAndReportsPresses();
    void portalAnswersAreToldApart_data();
    void portalAnswersAreToldApart();
    void portalRefusalIsLoggedOnce();
    void managerTellsWhetherTheKeyIsTaken();
    void withoutServiceTheManagerLogsOnce();
    void managerFallsBackToAGrabWhenKdeServiceFails();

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

void TestGlobalShortcuts::backendForSession_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("waylandSession");
    QTest::addColumn<bool>("x11Connection");
    QTest::addColumn<bool>("sessionBus");
    QTest::addColumn<bool>("kdeGlobalShortcuts");
    QTest::addColumn<HotKeyStatus::Backend>("expected");
    QTest::addColumn<HotKeyStatus::Backend>("fallback");
    using Backend = HotKeyStatus::Backend;

    QTest::newRow("Plasma on Wayland") << u"wayland"_s << true << false << true << true
                                       << Backend::KdeGlobalShortcuts << Backend::None;
    // Plasma's own service, not a grab of ours: the key then shows in the Shortcuts settings.
    QTest::newRow("Plasma on X11") << u"xcb"_s << false << true << true << true
                                   << Backend::KdeGlobalShortcuts << Backend::X11Grab;
    QTest::newRow("XFCE on X11") << u"xcb"_s << false << true << true << false << Backend::X11Grab
                                 << Backend::None;
    QTest::newRow("X11 without a session bus")
        << u"xcb"_s << false << true << false << false << Backend::X11Grab << Backend::None;
    QTest::newRow("GNOME or sway on Wayland")
        << u"wayland"_s << true << false << true << false << Backend::Portal << Backend::None;
    QTest::newRow("Wayland platform plugin named with a variant")
        << u"wayland-egl"_s << true << false << true << false << Backend::Portal << Backend::None;
    // Without Qt's Wayland plugin the program runs through Xwayland, whose grabs get no keys.
    QTest::newRow("Plasma on Wayland, through Xwayland")
        << u"xcb"_s << true << true << true << true << Backend::KdeGlobalShortcuts << Backend::None;
    QTest::newRow("GNOME on Wayland, through Xwayland")
        << u"xcb"_s << true << true << true << false << Backend::Portal << Backend::None;
    QTest::newRow("Xwayland without a session bus")
        << u"xcb"_s << true << true << false << false << Backend::None << Backend::None;
    QTest::newRow("Wayland without a session bus")
        << u"wayland"_s << true << false << false << false << Backend::None << Backend::None;
    QTest::newRow("offscreen") << u"offscreen"_s << false << false << true << true << Backend::None
                               << Backend::None;
}

void TestGlobalShortcuts::backendForSession()
{
    QFETCH(QString, platform);
    QFETCH(bool, waylandSession);
    QFETCH(bool, x11Connection);
    QFETCH(bool, sessionBus);
    QFETCH(bool, kdeGlobalShortcuts);
    QFETCH(HotKeyStatus::Backend, expected);
    QFETCH(HotKeyStatus::Backend, fallback);
    const HotKeyManager::SessionFacts session{platform, waylandSession, x11Connection, sessionBus,
                                              kdeGlobalShortcuts};
    QCOMPARE(HotKeyManager::backendFor(session), expected);
    QCOMPARE(HotKeyManager::fallbackFor(session), fallback);
}

void TestGlobalShortcuts::kdeServiceReportsPresses()
{
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    const QDBusConnection program = m_bus->connect(u"program"_s);
    auto shortcut = std::make_unique<KGlobalAccelShortcut>(program, [this] { ++m_fired; });
    StatusLog status;
    shortcut->setStatusHandler(status.handler());

    shortcut->take();
    QCOMPARE(shortcut->status(), GlobalShortcut::Status::Asking);
    QTRY_VERIFY(shortcut->hasAnswered());
    QCOMPARE(shortcut->status(), GlobalShortcut::Status::Taken);
    QCOMPARE(service.actionIds.first().mid(0, 2),
             (QStringList{QStringLiteral(EPHEMORA_APP_ID), u"add-selection"_s}));
    QVERIFY(service.ours().present);

    service.press();
    QTRY_COMPARE(m_fired, 1);

    shortcut->release();
    shortcut->release();
    QTRY_VERIFY(service.calls.contains(u"setInactive"_s));
    QCOMPARE(service.calls.count(u"setInactive"_s), 1);
    QCOMPARE(status.seen, (QList<GlobalShortcut::Status>{GlobalShortcut::Status::Asking,
                                                         GlobalShortcut::Status::Taken,
                                                         GlobalShortcut::Status::Released}));
    service.press();
    QVERIFY(BusSync::roundTrip(program));
    QCOMPARE(m_fired, 1);
}

void TestGlobalShortcuts::kdeServiceReportsAPressBeforeItAnswers()
{
    // The key is active once the service has handled setShortcut; a press may come before the
    // program has its answer to getComponent (a busy start), and must not be lost.
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    service.holdComponent = true;
    QVERIFY(service.start());
    KGlobalAccelShortcut shortcut(m_bus->connect(u"program"_s), [this] { ++m_fired; });
    shortcut.take();
    QTRY_VERIFY(service.calls.contains(u"getComponent"_s));
    QVERIFY(service.ours().present);

    service.press();
    QTRY_COMPARE(m_fired, 1);
    QCOMPARE(shortcut.status(), GlobalShortcut::Status::Asking);
    service.answerComponent();
    QTRY_COMPARE(shortcut.status(), GlobalShortcut::Status::Taken);
}

void TestGlobalShortcuts::kdeServiceIgnoresOthers()
{
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    KGlobalAccelShortcut shortcut(m_bus->connect(u"program"_s), [this] { ++m_fired; });
    shortcut.take();
    QTRY_VERIFY(shortcut.hasAnswered());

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

void TestGlobalShortcuts::kdeServiceKeepsTheUsersKey_data()
{
    QTest::addColumn<bool>("userChanges");
    QTest::addColumn<QList<int>>("userKeys");
    QTest::addColumn<bool>("serviceRestarts");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> ours{combined(Qt::META | Qt::SHIFT | Qt::Key_Y)};
    const QList<int> users{combined(Qt::META | Qt::SHIFT | Qt::Key_U)};
    QTest::newRow("ours, program restarted") << false << QList<int>() << false << ours;
    QTest::newRow("ours, after a new login") << false << QList<int>() << true << ours;
    QTest::newRow("the user's, program restarted") << true << users << false << users;
    QTest::newRow("the user's, after a new login") << true << users << true << users;
    QTest::newRow("cleared by the user, after a new login")
        << true << QList<int>() << true << QList<int>();
}

void TestGlobalShortcuts::kdeServiceKeepsTheUsersKey()
{
    QFETCH(bool, userChanges);
    QFETCH(QList<int>, userKeys);
    QFETCH(bool, serviceRestarts);
    QFETCH(QList<int>, expected);
    const QList<int> ours{combined(Qt::META | Qt::SHIFT | Qt::Key_Y)};

    KeptShortcuts kept;
    {
        FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel-1"_s));
        QVERIFY(service.start());
        KGlobalAccelShortcut first(m_bus->connect(u"program-1"_s), [] {});
        first.take();
        QTRY_VERIFY(first.hasAnswered());
        // Registered as the default too, which the settings' "Reset" goes back to.
        QCOMPARE(service.ours().active, ours);
        QCOMPARE(service.ours().defaults, ours);
        if (userChanges) {
            service.userSets(userKeys);
        }
        first.release();
        QTRY_VERIFY(service.calls.contains(u"setInactive"_s));
        kept = service.shortcuts;
        if (!serviceRestarts) {
            // The same service sees the program start again.
            KGlobalAccelShortcut second(m_bus->connect(u"program-2"_s), [] {});
            second.take();
            QTRY_VERIFY(second.hasAnswered());
            QCOMPARE(service.ours().active, expected);
            QCOMPARE(service.ours().defaults, ours);
            return;
        }
        QDBusConnection(m_bus->connect(u"kglobalaccel-1"_s))
            .unregisterService(QLatin1String(KGlobalAccelShortcut::service));
        QDBusConnection(m_bus->connect(u"kglobalaccel-1"_s))
            .unregisterObject(QLatin1String(KGlobalAccelShortcut::path));
    }

    // A new login: the service loads what it wrote, then the program starts.
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel-2"_s), kept);
    QVERIFY(service.start());
    KGlobalAccelShortcut second(m_bus->connect(u"program-2"_s), [] {});
    second.take();
    QTRY_VERIFY(second.hasAnswered());
    QCOMPARE(service.ours().active, expected);
    QCOMPARE(service.ours().defaults, ours);
    QVERIFY(service.ours().present);
}

void TestGlobalShortcuts::kdeServiceMissingIsReported()
{
    LogCapture log;
    KGlobalAccelShortcut shortcut(m_bus->connect(u"program"_s), [this] { ++m_fired; });
    StatusLog status;
    shortcut.setStatusHandler(status.handler());
    shortcut.take();
    QTRY_COMPARE(shortcut.status(), GlobalShortcut::Status::Unavailable);
    QCOMPARE(status.seen, (QList<GlobalShortcut::Status>{GlobalShortcut::Status::Asking,
                                                         GlobalShortcut::Status::Unavailable}));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
}

void TestGlobalShortcuts::portalBindsAndReportsPresses()
{
    FakePortal portal(m_bus->connect(u"portal"_s));
    QVERIFY(portal.start());
    LogCapture log;
    const QDBusConnection program = m_bus->connect(u"program"_s);
    PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });

    shortcut.take();
    QCOMPARE(shortcut.status(), GlobalShortcut::Status::Asking);
    QTRY_VERIFY(portal.bound.contains(u"add-selection"_s));
    QTRY_COMPARE(shortcut.status(), GlobalShortcut::Status::Taken);
    // The app id first, from the connection that then asks for the key.
    QCOMPARE(portal.calls.first(), u"Register"_s);
    QCOMPARE(portal.registered,
             (QMap<QString, QString>{{program.baseService(), QStringLiteral(EPHEMORA_APP_ID)}}));
    QCOMPARE(portal.calls.mid(1, 2), (QStringList{u"CreateSession"_s, u"BindShortcuts"_s}));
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
    QCOMPARE(shortcut.status(), GlobalShortcut::Status::Released);
    QTRY_COMPARE(portal.closed, QStringList{portal.session});
    portal.activate(portal.session, u"add-selection"_s);
    QVERIFY(BusSync::roundTrip(program));
    QCOMPARE(m_fired, 1);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));
}

void TestGlobalShortcuts::portalAnswersAreToldApart_data()
{
    QTest::addColumn<uint>("response");
    QTest::addColumn<PortalBehaviour::Registry>("registry");
    QTest::addColumn<bool>("bindsOurs");
    QTest::addColumn<bool>("successAnsweredTwo");
    QTest::addColumn<HotKeyStatus::State>("state");
    QTest::addColumn<HotKeyStatus::Refusal>("refusal");
    QTest::addColumn<QString>("logged");
    using Registry = PortalBehaviour::Registry;
    using State = HotKeyStatus::State;
    using Refusal = HotKeyStatus::Refusal;

    QTest::newRow("bound") << 0u << Registry::Present << true << false << State::Taken
                           << Refusal::None << QString();
    QTest::newRow("an older portal without the registry")
        << 0u << Registry::Missing << true << false << State::Taken << Refusal::None << QString();
    QTest::newRow("GNOME 48: bound, though the answer says 2")
        << 0u << Registry::Present << true << true << State::Taken << Refusal::None << QString();
    QTest::newRow("the user declined")
        << 1u << Registry::Present << true << false << State::Unavailable << Refusal::UserDeclined
        << u"the user declined the shortcut in the desktop portal's dialogue"_s;
    QTest::newRow("the portal refused")
        << 2u << Registry::Present << true << false << State::Unavailable << Refusal::ServiceRefused
        << u"the desktop portal refused the shortcut (or, on GNOME, its dialogue was cancelled)"_s;
    // What the portal said about the registration is part of why it refused.
    QTest::newRow("refused after a failed registration")
        << 0u << Registry::Fails << true << false << State::Unavailable << Refusal::ServiceRefused
        << u"the desktop portal refused the shortcut (or, on GNOME, its dialogue was cancelled); "
           u"registering the app id failed: Could not register app ID: Connection already "
           u"associated"_s;
    QTest::newRow("answered without binding it")
        << 0u << Registry::Present << false << false << State::Unavailable << Refusal::NotConfirmed
        << u"the desktop portal answered without binding the shortcut"_s;
    QTest::newRow("another response")
        << 3u << Registry::Present << true << false << State::Unavailable << Refusal::NotConfirmed
        << u"the desktop portal did not confirm the shortcut "
           u"(response 3)"_s;
}

void TestGlobalShortcuts::portalAnswersAreToldApart()
{
    QFETCH(uint, response);
    QFETCH(PortalBehaviour::Registry, registry);
    QFETCH(bool, bindsOurs);
    QFETCH(bool, successAnsweredTwo);
    QFETCH(HotKeyStatus::State, state);
    QFETCH(HotKeyStatus::Refusal, refusal);
    QFETCH(QString, logged);
    FakePortal portal(m_bus->connect(u"portal"_s),
                      PortalBehaviour{response, registry, bindsOurs, successAnsweredTwo});
    QVERIFY(portal.start());
    LogCapture log;
    HotKeyManager manager(
        std::make_unique<PortalGlobalShortcut>(m_bus->connect(u"program"_s), [] {}));
    manager.registerHotKey();
    QTRY_VERIFY(manager.state() != HotKeyStatus::State::Pending);
    QCOMPARE(manager.state(), state);
    QCOMPARE(manager.refusal(), refusal);
    QCOMPARE(portal.calls.first(), u"Register"_s);
    QCOMPARE(log.lines, logged.isEmpty()
                            ? QStringList()
                            : QStringList{u"Ephemora hot key unavailable: "_s + logged});
    manager.unregisterHotKey();
    QCOMPARE(manager.refusal(), HotKeyStatus::Refusal::None);
}

void TestGlobalShortcuts::portalRefusalIsLoggedOnce()
{
    LogCapture log;
    const QDBusConnection program = m_bus->connect(u"program"_s);
    {
        // No portal on the bus at all, as on GNOME 43, whose portal has no GlobalShortcuts.
        PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });
        shortcut.take();
        QTRY_COMPARE(log.lines.size(), 1);
        QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
        QCOMPARE(shortcut.status(), GlobalShortcut::Status::Unavailable);
    }
    log.lines.clear();

    // The user declines the key in the portal's dialogue.
    FakePortal portal(m_bus->connect(u"portal"_s), 1);
    QVERIFY(portal.start());
    PortalGlobalShortcut shortcut(program, [this] { ++m_fired; });
    shortcut.take();
    QTRY_COMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
    QCOMPARE(shortcut.status(), GlobalShortcut::Status::Unavailable);
}

void TestGlobalShortcuts::managerTellsWhetherTheKeyIsTaken()
{
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    HotKeyManager manager(
        std::make_unique<KGlobalAccelShortcut>(m_bus->connect(u"program"_s), [] {}));
    QSignalSpy changed(&manager, &HotKeyStatus::changed);
    QCOMPARE(manager.backend(), HotKeyStatus::Backend::KdeGlobalShortcuts);
    QCOMPARE(manager.state(), HotKeyStatus::State::Pending);

    manager.registerHotKey();
    QTRY_COMPARE(manager.state(), HotKeyStatus::State::Taken);
    QVERIFY(!changed.isEmpty());
    changed.clear();
    manager.unregisterHotKey();
    QCOMPARE(manager.state(), HotKeyStatus::State::Pending);
    QCOMPARE(changed.size(), 1);

    // A portal that turns the key down is found out only after a while.
    LogCapture log;
    HotKeyManager refused(
        std::make_unique<PortalGlobalShortcut>(m_bus->connect(u"program"_s), [] {}));
    QSignalSpy refusedChanged(&refused, &HotKeyStatus::changed);
    refused.registerHotKey();
    QCOMPARE(refused.state(), HotKeyStatus::State::Pending);
    QTRY_COMPARE(refused.state(), HotKeyStatus::State::Unavailable);
    QCOMPARE(refused.backend(), HotKeyStatus::Backend::Portal);
    // No portal at all: nobody answered, so nobody refused.
    QCOMPARE(refused.refusal(), HotKeyStatus::Refusal::None);
    QCOMPARE(refusedChanged.size(), 2);
}

void TestGlobalShortcuts::withoutServiceTheManagerLogsOnce()
{
    // The tests run on the offscreen platform: no X11, no Wayland, no hot key.
    LogCapture log;
    HotKeyManager manager([this] { ++m_fired; });
    QCOMPARE(manager.backend(), HotKeyStatus::Backend::None);
    manager.registerHotKey();
    manager.registerHotKey();
    manager.unregisterHotKey();
    manager.registerHotKey();
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
    QCOMPARE(manager.state(), HotKeyStatus::State::Unavailable);
    manager.unregisterHotKey();
    manager.unregisterHotKey();
}

void TestGlobalShortcuts::managerFallsBackToAGrabWhenKdeServiceFails()
{
    // Advertised but not answering: a KDE session whose service cannot start.
    LogCapture log;
    auto grab = std::make_unique<FakeGrab>();
    FakeGrab* fallback = grab.get();
    HotKeyManager manager(
        std::make_unique<KGlobalAccelShortcut>(m_bus->connect(u"program"_s), [] {}),
        std::move(grab));
    // What Preferences would show after each change: never "unavailable" on the way.
    QList<HotKeyStatus::State> shown;
    connect(&manager, &HotKeyStatus::changed, this, [&] { shown.append(manager.state()); });
    manager.registerHotKey();
    QTRY_COMPARE(manager.backend(), HotKeyStatus::Backend::X11Grab);
    QCOMPARE(manager.state(), HotKeyStatus::State::Taken);
    QCOMPARE(fallback->takes, 1);
    QVERIFY(!shown.contains(HotKeyStatus::State::Unavailable));
    QCOMPARE(shown.last(), HotKeyStatus::State::Taken);
    QVERIFY(log.contains(u"Ephemora hot key unavailable: "_s));
    QVERIFY(log.contains(u"Ephemora takes the hot key with a key grab of its own"_s));
    manager.unregisterHotKey();
    QCOMPARE(manager.state(), HotKeyStatus::State::Pending);

    // A service that answers keeps the key; the grab is never taken.
    FakeKGlobalAccel service(m_bus->connect(u"kglobalaccel"_s));
    QVERIFY(service.start());
    auto unused = std::make_unique<FakeGrab>();
    FakeGrab* untouched = unused.get();
    HotKeyManager served(
        std::make_unique<KGlobalAccelShortcut>(m_bus->connect(u"program-2"_s), [] {}),
        std::move(unused));
    served.registerHotKey();
    QTRY_COMPARE(served.state(), HotKeyStatus::State::Taken);
    QCOMPARE(served.backend(), HotKeyStatus::Backend::KdeGlobalShortcuts);
    QCOMPARE(untouched->takes, 0);
}

QTEST_MAIN(TestGlobalShortcuts)
#include "tst_globalshortcuts.moc"
