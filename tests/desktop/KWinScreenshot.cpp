// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a PNG of KWin's first screen through its ScreenShot2 D-Bus interface, for the desktop
// test's record (KWin must run with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1):
//   KWinScreenshot OUT.png
// Built by the test script itself; no moc needed.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QImage>
#include <QVariantMap>

#include <unistd.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: KWinScreenshot OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return 1;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(u"org.kde.KWin"_s, u"/org/kde/KWin/ScreenShot2"_s,
                                       u"org.kde.KWin.ScreenShot2"_s, u"CaptureActiveScreen"_s);
    call.setArguments({QVariantMap(), QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]))});
    // KWin answers with the image's size at once and writes the pixels from a thread of its own.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    ::close(pipe[1]);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "%s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = results.value(u"width"_s).toInt();
    const int height = results.value(u"height"_s).toInt();
    const int stride = results.value(u"stride"_s).toInt();
    const auto format = QImage::Format(results.value(u"format"_s).toInt());
    QByteArray data(qsizetype(stride) * height, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(pipe[0], data.data() + got, size_t(data.size() - got));
        if (n <= 0) {
            break;
        }
        got += n;
    }
    ::close(pipe[0]);
    if (width <= 0 || height <= 0 || got < data.size()) {
        std::fprintf(stderr, "no image came back\n");
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                       format);
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
