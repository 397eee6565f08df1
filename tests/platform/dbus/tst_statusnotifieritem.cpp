// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBus.h"
#include "platform/dbus/DBusMenuExporter.h"
#include "platform/dbus/StatusNotifierItem.h"

#include <QAction>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString itemInterface = u"org.kde.StatusNotifierItem"_s;

// A red square with a clear corner: the bytes of both are known.
QIcon testIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.setPixelColor(x, y, Qt::transparent);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// A panel's StatusNotifierWatcher: it records every item that registers.
class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    explicit FakeWatcher(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }
    bool start()
    {
        return m_connection.registerObject(u"/StatusNotifierWatcher"_s, this,
                                           QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(u"org.kde.StatusNotifierWatcher"_s);
    }
    void stop()
    {
        m_connection.unregisterService(u"org.kde.StatusNotifierWatcher"_s);
        m_connection.unregisterObject(u"/StatusNotifierWatcher"_s);
    }

    QStringList registered;

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        registered.append(service);
        emit itemRegistered();
    }

signals:
    void itemRegistered();

private:
    QDBusConnection m_connection;
};

class TestStatusNotifierItem : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    int m_layoutUpdates = 0;

    QVariant property(const QDBusConnection& host, const QString& service, const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get.setArguments({itemInterface, name});
        // Answered by this process's own event loop: wait without blocking it.
        const QDBusPendingCall call = QDBusConnection(host).asyncCall(get);
        if (!BusSync::waitForAnswer(call)) {
            return {};
        }
        const QDBusMessage reply = call.reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return {};
        }
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

public slots:
    void onLayoutUpdated() { ++m_layoutUpdates; }

private slots:
    void init()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isValid());
    }
    void cleanup() { m_bus.reset(); }

    void registersWithTheWatcher()
    {
        FakeWatcher watcher(m_bus->connect(u"panel"_s));
        QVERIFY(watcher.start());
        StatusNotifierItem item(u"io.github.ephemora.Ephemora"_s, u"Ephemora"_s, testIcon(),
                                m_bus->connect(u"program"_s));
        QSignalSpy registered(&watcher, &FakeWatcher::itemRegistered);
        QVERIFY(item.start());
        QVERIFY(registered.wait(5000));
        QCOMPARE(watcher.registered, QStringList{item.serviceName()});
        QVERIFY(item.serviceName().startsWith(u"org.kde.StatusNotifierItem-"_s));
    }

    // What a host reads: the names, the status, no D-Bus menu, the icon and the tooltip.
    void hostsReadTheItem()
    {
        StatusNotifierItem item(u"io.github.ephemora.Ephemora"_s, u"Ephemora"_s, testIcon(),
                                m_bus->connect(u"program"_s));
        QVERIFY(item.start());
        const QDBusConnection host = m_bus->connect(u"host"_s);
        const QString service = item.serviceName();
        QCOMPARE(property(host, service, u"Id"_s).toString(), u"io.github.ephemora.Ephemora"_s);
        QCOMPARE(property(host, service, u"Title"_s).toString(), u"Ephemora"_s);
        QCOMPARE(property(host, service, u"Status"_s).toString(), u"Active"_s);
        QCOMPARE(property(host, service, u"Category"_s).toString(), u"ApplicationStatus"_s);
        QCOMPARE(property(host, service, u"ItemIsMenu"_s).toBool(), false);
        // Without a menu on the bus, the protocol's word for none: hosts ask for ContextMenu.
        QCOMPARE(property(host, service, u"Menu"_s).value<QDBusObjectPath>().path(),
                 u"/NO_DBUSMENU"_s);

        const auto toolTip =
            qdbus_cast<StatusNotifierToolTip>(property(host, service, u"ToolTip"_s));
        QCOMPARE(toolTip.title, u"Ephemora"_s);

        const auto pixmaps =
            qdbus_cast<StatusNotifierPixmaps>(property(host, service, u"IconPixmap"_s));
        QVERIFY(!pixmaps.isEmpty());
        for (const StatusNotifierPixmap& pixmap : pixmaps) {
            QCOMPARE(pixmap.bytes.size(), qsizetype(pixmap.width) * pixmap.height * 4);
        }
        // ARGB in network byte order: the clear corner, then red from the middle.
        const StatusNotifierPixmap& largest = pixmaps.last();
        QCOMPARE(largest.bytes.left(4), QByteArray(4, '\0'));
        const qsizetype middle =
            (qsizetype(largest.height / 2) * largest.width + largest.width / 2) * 4;
        QCOMPARE(largest.bytes.mid(middle, 4), QByteArray("\xff\xff\x00\x00", 4));
    }

    // The tool tip's text follows the program, and hosts are told when it changes.
    void toolTipChangesAreAnnounced()
    {
        StatusNotifierItem item(u"io.github.ephemora.Ephemora"_s, u"Ephemora"_s, testIcon(),
                                m_bus->connect(u"program"_s));
        QVERIFY(item.start());
        const QDBusConnection host = m_bus->connect(u"host"_s);
        QSignalSpy announced(&item, &StatusNotifierItem::toolTipChanged);
        item.setToolTipText(u"3 items · next: report.pdf in 12min"_s);
        QCOMPARE(announced.size(), 1);
        const auto toolTip =
            qdbus_cast<StatusNotifierToolTip>(property(host, item.serviceName(), u"ToolTip"_s));
        QCOMPARE(toolTip.title, u"Ephemora"_s);
        QCOMPARE(toolTip.text, u"3 items · next: report.pdf in 12min"_s);
        item.setToolTipText(u"3 items · next: report.pdf in 12min"_s);
        QCOMPARE(announced.size(), 1); // the same text again is no change
    }

    // What GNOME's and Plasma's hosts do with the menu: read it whole, then click an entry.
    void theMenuIsOnTheBus()
    {
        QAction open(u"&Open Ephemora"_s);
        QAction separator;
        separator.setSeparator(true);
        QAction disabled(u"Add_Selection"_s);
        disabled.setEnabled(false);
        QList<QAction*> actions{&open, &separator, &disabled};
        StatusNotifierItem item(u"id"_s, u"Ephemora"_s, testIcon(), m_bus->connect(u"program"_s));
        item.setMenu([&actions] { return actions; });
        QVERIFY(item.start());
        const QDBusConnection host = m_bus->connect(u"host"_s);
        const QString menuPath =
            property(host, item.serviceName(), u"Menu"_s).value<QDBusObjectPath>().path();
        QCOMPARE(menuPath, u"/MenuBar"_s);

        const auto call = [&](const QString& method, const QVariantList& arguments) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                item.serviceName(), menuPath, u"com.canonical.dbusmenu"_s, method);
            message.setArguments(arguments);
            const QDBusPendingCall answer = QDBusConnection(host).asyncCall(message);
            return BusSync::waitForAnswer(answer) ? answer.reply() : QDBusMessage();
        };
        const QDBusMessage reply = call(u"GetLayout"_s, {0, -1, QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.signature(), u"u(ia{sv}av)"_s);
        const auto root = qdbus_cast<DBusMenuLayout>(reply.arguments().value(1));
        QCOMPARE(root.id, 0);
        QCOMPARE(root.properties.value(u"children-display"_s).toString(), u"submenu"_s);
        QCOMPARE(root.children.size(), 3);
        // The access key as the protocol marks it, a plain underscore doubled.
        QCOMPARE(root.children.at(0).properties.value(u"label"_s).toString(), u"_Open Ephemora"_s);
        QCOMPARE(root.children.at(1).properties.value(u"type"_s).toString(), u"separator"_s);
        QCOMPARE(root.children.at(2).properties.value(u"label"_s).toString(), u"Add__Selection"_s);
        QCOMPARE(root.children.at(2).properties.value(u"enabled"_s).toBool(), false);
        // An unknown entry is an error, not an empty menu.
        QCOMPARE(call(u"GetLayout"_s, {999, -1, QStringList()}).type(), QDBusMessage::ErrorMessage);

        QSignalSpy triggered(&open, &QAction::triggered);
        QSignalSpy triggeredDisabled(&disabled, &QAction::triggered);
        const QVariant noData = QVariant::fromValue(QDBusVariant(0));
        QCOMPARE(call(u"AboutToShow"_s, {0}).type(), QDBusMessage::ReplyMessage);
        call(u"Event"_s, {root.children.at(0).id, u"clicked"_s, noData, 0u});
        call(u"Event"_s, {root.children.at(2).id, u"clicked"_s, noData, 0u});
        QTRY_COMPARE(triggered.size(), 1);
        QCOMPARE(triggeredDisabled.size(), 0);

        // A change of text reaches the host as a new layout.
        QDBusConnection(host).connect(item.serviceName(), menuPath, u"com.canonical.dbusmenu"_s,
                                      u"LayoutUpdated"_s, this, SLOT(onLayoutUpdated()));
        BusSync::flush(host);
        open.setText(u"Apri Ephemora"_s);
        QTRY_COMPARE(m_layoutUpdates, 1);
        const auto renamed = qdbus_cast<DBusMenuLayout>(
            call(u"GetLayout"_s, {0, -1, QStringList()}).arguments().value(1));
        QCOMPARE(renamed.children.at(0).properties.value(u"label"_s).toString(),
                 u"Apri Ephemora"_s);
        QCOMPARE(renamed.children.at(0).id, root.children.at(0).id);
    }

    void clicksAreReported()
    {
        StatusNotifierItem item(u"id"_s, u"Ephemora"_s, testIcon(), m_bus->connect(u"program"_s));
        QVERIFY(item.start());
        QSignalSpy activated(&item, &StatusNotifierItem::activated);
        QSignalSpy menu(&item, &StatusNotifierItem::contextMenuRequested);
        QDBusConnection host = m_bus->connect(u"host"_s);
        const auto call = [&](const QString& method) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                item.serviceName(), u"/StatusNotifierItem"_s, itemInterface, method);
            message.setArguments({1200, 14});
            QVERIFY(BusSync::waitForAnswer(host.asyncCall(message)));
        };
        call(u"Activate"_s);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toPoint(), QPoint(1200, 14));
        call(u"ContextMenu"_s);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.at(0).at(0).toPoint(), QPoint(1200, 14));
        call(u"SecondaryActivate"_s);
        QCOMPARE(activated.size(), 2);
    }

    // A panel that starts later, or restarts, gets the item too.
    void registersAgainWithEveryNewWatcher()
    {
        StatusNotifierItem item(u"id"_s, u"Ephemora"_s, testIcon(), m_bus->connect(u"program"_s));
        QVERIFY(item.start()); // no watcher yet

        auto watcher = std::make_unique<FakeWatcher>(m_bus->connect(u"panel"_s));
        QSignalSpy first(watcher.get(), &FakeWatcher::itemRegistered);
        QVERIFY(watcher->start());
        QVERIFY(first.wait(5000));
        QCOMPARE(watcher->registered, QStringList{item.serviceName()});

        watcher->stop();
        watcher = std::make_unique<FakeWatcher>(m_bus->connect(u"panel again"_s));
        QSignalSpy again(watcher.get(), &FakeWatcher::itemRegistered);
        QVERIFY(watcher->start());
        QVERIFY(again.wait(5000));
        QCOMPARE(watcher->registered, QStringList{item.serviceName()});
    }

    void leavesTheBusWhenGone()
    {
        const QDBusConnection host = m_bus->connect(u"host"_s);
        QString service;
        {
            StatusNotifierItem item(u"id"_s, u"Ephemora"_s, testIcon(),
                                    m_bus->connect(u"program"_s));
            QVERIFY(item.start());
            service = item.serviceName();
            QVERIFY(QDBusConnection(host).interface()->isServiceRegistered(service));
        }
        BusSync::flush(m_bus->connect(u"program"_s));
        QTRY_VERIFY(!QDBusConnection(host).interface()->isServiceRegistered(service).value());
    }
};

QTEST_MAIN(TestStatusNotifierItem)
#include "tst_statusnotifieritem.moc"
