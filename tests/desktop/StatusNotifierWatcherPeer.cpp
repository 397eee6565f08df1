// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A StatusNotifierWatcher of our own for the desktop test: it takes the watcher's name, says a
// host is registered, and prints every item that registers as "<milliseconds since the epoch>
// <service> <path>" on standard output, so the test can time the registration and click the
// item. Built by the test script itself; no moc needed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString watcherInterface = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;

class Watcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override
    {
        return uR"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>)"_s;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s) {
            const QString name = message.arguments().value(1).toString();
            if (member == u"Get"_s) {
                connection.send(
                    message.createReply(QVariant::fromValue(QDBusVariant(property(name)))));
                return true;
            }
            if (member == u"GetAll"_s) {
                QVariantMap all;
                for (const auto& key :
                     {u"RegisteredStatusNotifierItems"_s, u"IsStatusNotifierHostRegistered"_s,
                      u"ProtocolVersion"_s}) {
                    all.insert(key, property(key));
                }
                connection.send(message.createReply(all));
                return true;
            }
            return false;
        }
        if (member == u"RegisterStatusNotifierItem"_s) {
            QString service = message.arguments().value(0).toString();
            QString path = u"/StatusNotifierItem"_s;
            if (service.startsWith(u'/')) {
                path = service;
                service = message.service();
            }
            m_items.append(service + path);
            std::printf("%lld %s %s\n", QDateTime::currentMSecsSinceEpoch(), qPrintable(service),
                        qPrintable(path));
            std::fflush(stdout);
            connection.send(message.createReply());
            QDBusMessage registered = QDBusMessage::createSignal(watcherPath, watcherInterface,
                                                                 u"StatusNotifierItemRegistered"_s);
            registered << service + path;
            connection.send(registered);
            return true;
        }
        if (member == u"RegisterStatusNotifierHost"_s) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QVariant property(const QString& name) const
    {
        if (name == u"RegisteredStatusNotifierItems"_s) {
            return m_items;
        }
        if (name == u"IsStatusNotifierHostRegistered"_s) {
            return true;
        }
        return 0;
    }

    QStringList m_items;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerVirtualObject(watcherPath, &watcher) ||
        !bus.registerService(watcherInterface)) {
        std::fprintf(stderr, "cannot take %s\n", qPrintable(watcherInterface));
        return 1;
    }
    bus.send(QDBusMessage::createSignal(watcherPath, watcherInterface,
                                        u"StatusNotifierHostRegistered"_s));
    return app.exec();
}
