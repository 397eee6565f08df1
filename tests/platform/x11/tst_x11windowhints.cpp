// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window hints and the tray manager lookup against an Xvfb of the test's own, and on a
// platform that is not X11 at all.
#include "XvfbServer.h"
#include "platform/x11/X11SystemTray.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/XcbPointer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

const char offscreenFlag[] = "--offscreen-child";

xcb_connection_t* connection()
{
    return X11WindowHints::qtConnection();
}

xcb_atom_t atom(const char* name)
{
    const XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<xcb_atom_t> stateOf(xcb_window_t window)
{
    const XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    QList<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        atoms = QList<xcb_atom_t>(values, values + count);
    }
    return atoms;
}

// What the offscreen platform does, in a process of its own: it answers for X11 but holds no
// connection, which used to crash the hints.
int runOffscreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QRasterWindow window;
    window.create();
    X11WindowHints::setSkipTaskbar(&window);
    const bool quiet = X11WindowHints::qtConnection() == nullptr &&
                       !X11SystemTray::hasManager(X11WindowHints::qtConnection());
    return quiet ? 0 : 2;
}

} // namespace

class TestX11WindowHints : public QObject {
    Q_OBJECT
public:
    explicit TestX11WindowHints(QString display)
        : m_display(std::move(display))
    {
    }

private slots:
    void initTestCase()
    {
        if (m_display.isEmpty() || QGuiApplication::platformName() != u"xcb"_s) {
            QSKIP("needs Xvfb");
        }
        QVERIFY(connection());
    }

    void skipTaskbarIsAddedOnce()
    {
        QRasterWindow window;
        window.create();
        const auto id = xcb_window_t(window.winId());
        // A state of the window's own stays.
        const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, &above);

        X11WindowHints::setSkipTaskbar(&window);
        X11WindowHints::setSkipTaskbar(&window); // before the next mapping, say
        const QList<xcb_atom_t> state = stateOf(id);
        QCOMPARE(state.count(above), 1);
        QCOMPARE(state.count(atom("_NET_WM_STATE_SKIP_TASKBAR")), 1);
        QCOMPARE(state.count(atom("_NET_WM_STATE_SKIP_PAGER")), 1);
        QCOMPARE(state.size(), 3);
    }

    void trayManagerIsSeenWhileItOwnsTheSelection()
    {
        QVERIFY(!X11SystemTray::hasManager(connection()));

        // A tray manager of our own: a window that owns the selection of screen 0.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
        const xcb_window_t manager = xcb_generate_id(connection());
        xcb_create_window(connection(), XCB_COPY_FROM_PARENT, manager, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection(), manager, atom("_NET_SYSTEM_TRAY_S0"),
                                XCB_CURRENT_TIME);
        QVERIFY(X11SystemTray::hasManager(connection()));

        xcb_destroy_window(connection(), manager); // the owner goes, and the selection with it
        QVERIFY(!X11SystemTray::hasManager(connection()));
    }

    void otherPlatformsAreLeftAlone()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(offscreenFlag)});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

private:
    QString m_display;
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], offscreenFlag) == 0) {
        return runOffscreen(argc, argv);
    }
    XvfbServer xvfb;
    if (!xvfb.display().isEmpty()) {
        qputenv("DISPLAY", xvfb.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QGuiApplication app(argc, argv);
    TestX11WindowHints test(xvfb.display());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11windowhints.moc"
