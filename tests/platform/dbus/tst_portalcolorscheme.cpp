// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBusTestCase.h"
#include "platform/dbus/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ColorScheme)

namespace {

// The desktop portal's Settings, holding one appearance setting.
class FakeSettingsPortal final : public QDBusVirtualObject {
public:
    explicit FakeSettingsPortal(const QDBusConnection& connection)
        : m_connection(connection)
    {
    }

    bool start()
    {
        return m_connection.registerVirtualObject(QLatin1String(PortalColorScheme::path), this) &&
               m_connection.registerService(QLatin1String(PortalColorScheme::service));
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"Read"_s) {
            return false;
        }
        ++reads;
        const QStringList key{message.arguments().value(0).toString(),
                              message.arguments().value(1).toString()};
        if (key != QStringList{u"org.freedesktop.appearance"_s, u"color-scheme"_s} || !has) {
            connection.send(message.createErrorReply(u"org.freedesktop.portal.Error.NotFound"_s,
                                                     u"Requested setting not found"_s));
            return true;
        }
        // Portals up to 1.16 wrap the value in a second variant.
        const QVariant inner =
            doublyWrapped ? QVariant::fromValue(QDBusVariant(value)) : QVariant(value);
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }

    void change(const QString& group, const QString& key, uint newValue)
    {
        BusSync::emitSignal(m_connection, QLatin1String(PortalColorScheme::path),
                            QLatin1String(PortalColorScheme::interfaceName), u"SettingChanged"_s,
                            {group, key, QVariant::fromValue(QDBusVariant(newValue))});
    }

    bool has = true;
    bool doublyWrapped = true;
    uint value = 0;
    int reads = 0;

private:
    QDBusConnection m_connection;
};

} // namespace

class TestPortalColorScheme : public PrivateBusTestCase {
    Q_OBJECT
private slots:
    // The user switches the desktop's style while the program runs. First, while the process
    // has not yet handled a variant: the subscription must not depend on that.
    void followsChanges()
    {
        FakeSettingsPortal portal(m_bus->connect(u"portal"_s));
        QVERIFY(portal.start());
        const QDBusConnection program = m_bus->connect(u"program"_s);
        PortalColorScheme scheme(program);
        QSignalSpy changed(&scheme, &PortalColorScheme::changed);
        scheme.start();
        QTRY_COMPARE(portal.reads, 1);

        portal.change(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 1);
        QTRY_COMPARE(scheme.scheme(), ColorScheme::PreferDark);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<ColorScheme>(), ColorScheme::PreferDark);

        // Other settings are none of its business.
        portal.change(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, 2);
        portal.change(u"org.freedesktop.appearance"_s, u"accent-color"_s, 2);
        QVERIFY(BusSync::roundTrip(program));
        QCOMPARE(scheme.scheme(), ColorScheme::PreferDark);

        portal.change(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 0);
        QTRY_COMPARE(scheme.scheme(), ColorScheme::NoPreference);
        QCOMPARE(changed.size(), 2);
    }

    void readsThePreference_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("doublyWrapped");
        QTest::addColumn<ColorScheme>("expected");
        QTest::newRow("dark, as portal 1.16 sends it") << 1u << true << ColorScheme::PreferDark;
        QTest::newRow("dark, in one variant") << 1u << false << ColorScheme::PreferDark;
        QTest::newRow("light") << 2u << true << ColorScheme::PreferLight;
        QTest::newRow("no preference") << 0u << true << ColorScheme::NoPreference;
        QTest::newRow("a value of a later version") << 7u << true << ColorScheme::NoPreference;
    }
    void readsThePreference()
    {
        QFETCH(uint, value);
        QFETCH(bool, doublyWrapped);
        QFETCH(ColorScheme, expected);
        FakeSettingsPortal portal(m_bus->connect(u"portal"_s));
        portal.value = value;
        portal.doublyWrapped = doublyWrapped;
        QVERIFY(portal.start());

        const QDBusConnection program = m_bus->connect(u"program"_s);
        PortalColorScheme scheme(program);
        QSignalSpy changed(&scheme, &PortalColorScheme::changed);
        scheme.start();
        QTRY_COMPARE(portal.reads, 1);
        QVERIFY(BusSync::roundTrip(program));
        QCOMPARE(scheme.scheme(), expected);
        QCOMPARE(changed.size(), expected == ColorScheme::NoPreference ? 0 : 1);
    }

    // No portal, or one that does not know the setting: the platform's own look stands.
    void withoutAnAnswerThereIsNoPreference()
    {
        const QDBusConnection program = m_bus->connect(u"program"_s);
        {
            PortalColorScheme scheme(program);
            QSignalSpy changed(&scheme, &PortalColorScheme::changed);
            scheme.start();
            QVERIFY(BusSync::roundTrip(program));
            QCOMPARE(scheme.scheme(), ColorScheme::NoPreference);
            QCOMPARE(changed.size(), 0);
        }
        FakeSettingsPortal portal(m_bus->connect(u"portal"_s));
        portal.has = false;
        QVERIFY(portal.start());
        PortalColorScheme scheme(program);
        QSignalSpy changed(&scheme, &PortalColorScheme::changed);
        scheme.start();
        QTRY_COMPARE(portal.reads, 1);
        QVERIFY(BusSync::roundTrip(program));
        QCOMPARE(scheme.scheme(), ColorScheme::NoPreference);
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPortalColorScheme)
#include "tst_portalcolorscheme.moc"
