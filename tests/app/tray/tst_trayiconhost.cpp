// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tray icon whatever the order in which the program and a StatusNotifierItem host start. The
// host is a watcher of our own in a child process (Qt asks it synchronously, which this process
// could not answer while it waits).
#include "BusSync.h"
#include "app/TrayIconHost.h"
#include "platform/dbus/StatusNotifierItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QImage>
#include <QMenu>
#include <QPalette>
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

// How the panel's watcher takes an item that registers.
enum class Admission {
    Everything,   // lists every item (Plasma's watcher)
    WithMenuOnly, // reads the item's Menu first and refuses one without (GNOME's extension)
    Nothing,      // refuses every item
};

// A panel's watcher with a host: answers the host question, keeps the list of the items it
// took, and prints each one.
class Watcher final : public QDBusVirtualObject {
public:
    explicit Watcher(Admission admission)
        : m_admission(admission)
    {
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s &&
            message.member() == u"Get"_s) {
            const QString name = message.arguments().value(1).toString();
            QVariant value(0);
            if (name == u"IsStatusNotifierHostRegistered"_s) {
                value = true;
            } else if (name == u"RegisteredStatusNotifierItems"_s) {
                value = m_items;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.member() == u"RegisterStatusNotifierItem"_s) {
            const QString service = message.arguments().value(0).toString();
            if (!admits(service, connection)) {
                connection.send(
                    message.createErrorReply(u"org.gnome.gjs.JSError.ValueError"_s, u"No menu"_s));
                return true;
            }
            m_items.append(service + u"/StatusNotifierItem"_s);
            std::printf("item %s\n", qPrintable(service));
            std::fflush(stdout);
            connection.send(message.createReply());
            connection.send(QDBusMessage::createSignal(watcherPath, watcherInterface,
                                                       u"StatusNotifierItemRegistered"_s)
                            << m_items.last());
            return true;
        }
        if (message.member() == u"RegisterStatusNotifierHost"_s) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    bool admits(const QString& service, const QDBusConnection& connection) const
    {
        switch (m_admission) {
        case Admission::Everything:
            return true;
        case Admission::Nothing:
            return false;
        case Admission::WithMenuOnly:
            break;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get.setArguments({u"org.kde.StatusNotifierItem"_s, u"Menu"_s});
        const QDBusMessage reply = QDBusConnection(connection).call(get);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return false;
        }
        const QVariant menu = reply.arguments().value(0).value<QDBusVariant>().variant();
        const QString path = menu.value<QDBusObjectPath>().path();
        return !path.isEmpty() && path != u"/NO_DBUSMENU"_s;
    }

    Admission m_admission;
    QStringList m_items;
};

QPalette paletteWithWindow(const QColor& window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// The colour of the icon's most opaque pixel: the glyph's.
QColor glyphOf(const QImage& image)
{
    QColor strongest(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > strongest.alpha()) {
                strongest = pixel;
            }
        }
    }
    return strongest;
}

// The same for a pixmap as the protocol carries it: ARGB, one byte each, in that order.
QColor glyphOf(const StatusNotifierPixmap& pixmap)
{
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(pixmap.bytes.constData());
    for (int y = 0; y < pixmap.height; ++y) {
        for (int x = 0; x < pixmap.width; ++x) {
            const uchar* p = bytes + 4 * (y * pixmap.width + x);
            image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
        }
    }
    return glyphOf(image);
}

bool isDark(const QColor& colour)
{
    return colour.alpha() > 0 && colour.lightnessF() < 0.5;
}

int runWatcher(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QByteArray admission = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    Watcher watcher(admission == "menu"      ? Admission::WithMenuOnly
                    : admission == "nothing" ? Admission::Nothing
                                             : Admission::Everything);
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

    // A panel with a StatusNotifierItem host comes up; admission is how its watcher takes
    // items: "menu" (only those with a D-Bus menu), "nothing", or every item.
    void startPanel(const QString& admission = QString())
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
        m_panel->start(QCoreApplication::applicationFilePath(),
                       {QLatin1String(watcherFlag), admission});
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
        // Qt's icon goes on the bus only on a real display, not offscreen: it counts as shown
        // exactly when the host has listed it.
        BusSync::roundTrip(QDBusConnection::sessionBus());
        QCOMPARE(tray.isShownInTray(), !m_registered.isEmpty());
        QCOMPARE(noTray.size(), 0);
    }

    void hostAfterTheWait_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::newRow("a watcher that takes every item") << QString();
        // GNOME's AppIndicator extension refuses an item without the Menu property.
        QTest::newRow("a watcher that wants a D-Bus menu") << u"menu"_s;
    }

    // The program first, a host-only panel long after the wait: Qt has settled on the X11 tray
    // by then, so the host gets our own item.
    void hostAfterTheWait()
    {
        QFETCH(QString, admission);
        TrayIconHost tray;
        tray.setFallbackDelay(10ms);
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        QVERIFY(noTray.wait(10000));
        QVERIFY(tray.icon()); // the X11 icon, waiting for an X11 tray that does not come
        QVERIFY(!tray.isShownInTray());
        QVERIFY(!tray.wasShownInTray());

        startPanel(admission);
        QTRY_VERIFY_WITH_TIMEOUT(tray.ownItem() != nullptr, 10000);
        QVERIFY(!tray.icon()); // one icon, not two
        QTRY_COMPARE_WITH_TIMEOUT(m_registered, QStringList{tray.ownItem()->serviceName()}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(tray.isShownInTray(), 10000);
        QVERIFY(tray.wasShownInTray());

        // The panel restarts: it learns of the item again.
        m_panel->kill();
        m_panel->waitForFinished();
        m_registered.clear();
        startPanel(admission);
        QTRY_COMPARE_WITH_TIMEOUT(m_registered, QStringList{tray.ownItem()->serviceName()}, 10000);
    }

    // A host that refuses the icon: it is not counted as shown, and once the wait is over the
    // program says there is no tray, so that its window opens instead.
    void hostThatRefusesTheIcon_data()
    {
        QTest::addColumn<bool>("hostFirst");
        QTest::newRow("Qt's icon, the panel first") << true;
        QTest::newRow("our own item, the panel later") << false;
    }

    void hostThatRefusesTheIcon()
    {
        QFETCH(bool, hostFirst);
        if (hostFirst) {
            startPanel(u"nothing"_s);
        }
        TrayIconHost tray;
        tray.setFallbackDelay(200ms);
        tray.setListingDelay(200ms);
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        if (!hostFirst) {
            QVERIFY(noTray.wait(10000));
            noTray.clear();
            startPanel(u"nothing"_s);
            QTRY_VERIFY_WITH_TIMEOUT(tray.ownItem() != nullptr, 10000);
        }
        QVERIFY(noTray.wait(10000));
        QVERIFY(tray.icon() || tray.ownItem());
        QVERIFY(!tray.isShownInTray());
        QVERIFY(!tray.wasShownInTray());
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
        QVERIFY(!tray.iconGeometry().isValid()); // the host never says where the icon is
        call(u"Activate"_s);
        QCOMPARE(activated.size(), 1);
        // ... but a click tells: a panel opened later by the hot key comes up there.
        QVERIFY(tray.iconGeometry().contains(QPoint(100, 10)));
        QVERIFY(tray.iconGeometry().width() < 32);
        call(u"ContextMenu"_s);
        QTRY_VERIFY(tray.menu()->isVisible());
        tray.menu()->close();
        QDBusConnection::disconnectFromBus(u"h"_s);
    }

    // Switching to the dark theme while running: the drawn icon turns light at once, on Qt's
    // icon and on our own item, instead of staying dark on a dark panel until a restart.
    void iconFollowsThePalette()
    {
        const QPalette original = QGuiApplication::palette();
        TrayIconHost tray;
        tray.setFallbackDelay(10ms);
        QSignalSpy noTray(&tray, &TrayIconHost::noTrayFound);
        tray.start();
        QVERIFY(noTray.wait(10000));
        QVERIFY(tray.icon());
        QApplication::setPalette(paletteWithWindow(Qt::white));
        QVERIFY(isDark(glyphOf(tray.icon()->icon().pixmap(22, 22).toImage())));
        QApplication::setPalette(paletteWithWindow(QColor(0x30, 0x30, 0x30)));
        QVERIFY(!isDark(glyphOf(tray.icon()->icon().pixmap(22, 22).toImage())));

        startPanel();
        QTRY_VERIFY_WITH_TIMEOUT(tray.ownItem() != nullptr, 10000);
        QSignalSpy announced(tray.ownItem(), &StatusNotifierItem::iconChanged);
        QApplication::setPalette(paletteWithWindow(Qt::white));
        QCOMPARE(announced.size(), 1);
        const StatusNotifierPixmap drawn = tray.ownItem()->pixmaps().first();
        QVERIFY(isDark(glyphOf(drawn)));
        QApplication::setPalette(original);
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
