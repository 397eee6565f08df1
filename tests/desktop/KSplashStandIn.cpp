// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for the splash screen on the session bus, so that the desktop test knows when
// plasmashell has finished loading: it tells the splash each stage of the login, and "desktop"
// once its panels and desktop are up. Prints each stage on a line of its own.
//   KSplashStandIn
// Built by the test script itself; no moc needed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class SplashObject : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != u"org.kde.KSplash"_s || message.member() != u"setStage"_s) {
            return false;
        }
        std::printf("%s\n", qPrintable(message.arguments().value(0).toString()));
        std::fflush(stdout);
        connection.send(message.createReply());
        return true;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    SplashObject splash;
    if (!bus.registerVirtualObject(u"/KSplash"_s, &splash) ||
        !bus.registerService(u"org.kde.KSplash"_s)) {
        std::fprintf(stderr, "KSplashStandIn: cannot take org.kde.KSplash on the session bus\n");
        return 1;
    }
    return app.exec();
}
