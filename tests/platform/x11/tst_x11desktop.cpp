// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The X11 backends against a real X server: an Xvfb of the test's own, driven with xdotool and
// setxkbmap. Without Xvfb or xdotool the tests are skipped.
#include "LogCapture.h"
#include "platform/selection/FinderSelectionReader.h"
#include "platform/shortcut/HotKeyManager.h"
#include "platform/shortcut/X11GlobalShortcut.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/XcbPointer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QRasterWindow>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const char fakeFileManagerFlag[] = "--fake-file-manager";

// An X server for this test run only; it picks a free display itself.
class Xvfb {
public:
    Xvfb()
    {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()) {
            return;
        }
        m_process.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"640x480x24"_s,
                                    u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
        QByteArray output;
        while (m_process.waitForReadyRead(10000)) {
            output += m_process.readAllStandardOutput();
            if (output.contains('\n')) {
                m_display = u":"_s + QString::fromLatin1(output.trimmed());
                break;
            }
        }
    }
    ~Xvfb()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

xcb_connection_t* connection()
{
    return X11Keyboard::qtConnection();
}

xcb_atom_t atom(const char* name)
{
    const XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// What the window manager would do: name the active window.
void setActiveWindow(xcb_window_t window)
{
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, rootWindow(),
                        atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_flush(connection());
}

// A file manager stand-in, run as a child process of this test: a window with Nautilus'
// WM_CLASS that, on Ctrl+C, copies the list given on its command line the way Nautilus does.
class FakeFileManagerWindow : public QRasterWindow {
public:
    explicit FakeFileManagerWindow(QByteArray copied)
        : m_copied(std::move(copied))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy) && !m_copied.isEmpty()) {
            auto* data = new QMimeData;
            data->setData(u"x-special/gnome-copied-files"_s, m_copied);
            data->setText(u"not a file list"_s);
            QGuiApplication::clipboard()->setMimeData(data);
        }
    }

private:
    QByteArray m_copied;
};

int runFakeFileManager(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    FakeFileManagerWindow window(argc > 2 ? QByteArray(argv[2]) : QByteArray());
    window.resize(200, 200);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    const xcb_window_t id = xcb_window_t(window.winId());
    const char wmClass[] = "nautilus\0org.gnome.Nautilus";
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, sizeof wmClass, wmClass);
    setActiveWindow(id);
    xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
    // A round trip: the focus is set once the server answers.
    const XcbPointer<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT
public:
    explicit TestX11Desktop(QString display)
        : m_display(std::move(display))
    {
    }

private slots:
    void initTestCase();
    void cleanup();

    void hotKeyFires_data();
    void hotKeyFires();
    void everyPressFiresWhileThePanelTakesTheFocus_data();
    void everyPressFiresWhileThePanelTakesTheFocus();
    void otherCombinationsDoNotFire();
    void unregisterReleasesTheKey();
    void hotKeyStaysInThePositionOfY();
    void managerChoosesTheKeyGrab();

    void selectionComesFromTheActiveFileManager();
    void nothingSelectedGivesAnEmptyList();
    void withoutFileManagerTheClipboardServes();

private:
    // Presses keys (if any) with xdotool, then a sentinel key of our own: once the sentinel
    // fired, every key event before it has been handled.
    void press(const QString& keys);
    // One xdotool action ("keydown", "keyup") on keys, without a sentinel.
    void xdotool(const QString& action, const QString& keys);
    void run(const QString& program, const QStringList& arguments);
    void startFakeFileManager(const QByteArray& copied);

    QString m_display;
    int m_fired = 0;
    int m_sentinels = 0;
    std::unique_ptr<X11GlobalShortcut> m_hotKey;
    std::unique_ptr<X11GlobalShortcut> m_sentinel;
    std::unique_ptr<QProcess> m_fileManager;
};

void TestX11Desktop::initTestCase()
{
    if (m_display.isEmpty() || QGuiApplication::platformName() != u"xcb"_s) {
        QSKIP("needs Xvfb");
    }
    for (const QString& tool : {u"xdotool"_s, u"setxkbmap"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            QSKIP("needs xdotool and setxkbmap");
        }
    }
    QVERIFY(connection());
    run(u"setxkbmap"_s, {u"us"_s});
    // Super+Shift+U: presses after this one cannot have been handled before it.
    m_sentinel =
        std::make_unique<X11GlobalShortcut>(connection(), "AD07", [this] { ++m_sentinels; });
    m_sentinel->take();
}

void TestX11Desktop::cleanup()
{
    m_hotKey.reset();
    // A test that failed while holding the hot key's keys lets go of them for the next, and
    // the sentinel starts afresh.
    xdotool(u"keyup"_s, u"super+shift+y"_s);
    m_sentinel->release();
    m_sentinel->take();
    if (m_fileManager) {
        m_fileManager->kill();
        m_fileManager->waitForFinished(5000);
        m_fileManager.reset();
    }
    setActiveWindow(XCB_NONE);
    run(u"setxkbmap"_s, {u"us"_s});
    QGuiApplication::clipboard()->clear();
}

void TestX11Desktop::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(10000), qPrintable(program));
    QVERIFY2(
        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
        qPrintable(program + u": "_s + QString::fromLocal8Bit(process.readAllStandardError())));
}

void TestX11Desktop::press(const QString& keys)
{
    const int sentinels = m_sentinels;
    QStringList arguments{u"key"_s, u"--clearmodifiers"_s};
    if (!keys.isEmpty()) {
        arguments += keys.split(u' ');
    }
    arguments += u"super+shift+u"_s;
    run(u"xdotool"_s, arguments);
    QTRY_COMPARE_WITH_TIMEOUT(m_sentinels, sentinels + 1, 5000);
}

void TestX11Desktop::xdotool(const QString& action, const QString& keys)
{
    run(u"xdotool"_s, {action, keys});
}

void TestX11Desktop::hotKeyFires_data()
{
    QTest::addColumn<QString>("locks"); // lock keys toggled on around the press

    QTest::newRow("no lock") << QString();
    QTest::newRow("NumLock on") << u"Num_Lock"_s;
    QTest::newRow("CapsLock on") << u"Caps_Lock"_s;
    QTest::newRow("both on") << u"Num_Lock Caps_Lock"_s;
}

void TestX11Desktop::hotKeyFires()
{
    QFETCH(QString, locks);
    m_fired = 0;
    m_hotKey = std::make_unique<X11GlobalShortcut>(connection(), HotKeyManager::keyPosition,
                                                   [this] { ++m_fired; });
    m_hotKey->take();
    m_hotKey->take(); // taking it twice grabs nothing more

    if (!locks.isEmpty()) {
        run(u"xdotool"_s, QStringList{u"key"_s} + locks.split(u' '));
    }
    press(u"super+shift+y"_s);
    if (!locks.isEmpty()) {
        run(u"xdotool"_s, QStringList{u"key"_s} + locks.split(u' '));
    }
    QCOMPARE(m_fired, 1);

    press(u"super+shift+y super+shift+y"_s);
    QCOMPARE(m_fired, 3);
}

void TestX11Desktop::everyPressFiresWhileThePanelTakesTheFocus_data()
{
    QTest::addColumn<bool>("closedBetweenPresses");

    // The user goes back to the file manager after each press.
    QTest::newRow("the panel opens at every press") << true;
    QTest::newRow("the panel stays open and focused") << false;
}

void TestX11Desktop::everyPressFiresWhileThePanelTakesTheFocus()
{
    QFETCH(bool, closedBetweenPresses);
    m_fired = 0;
    // What the program does at a press: the panel comes up and takes the focus while the
    // user still holds the keys.
    QRasterWindow panel;
    panel.setGeometry(300, 200, 200, 150);
    const auto openPanel = [&] {
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(panel.winId()),
                            XCB_CURRENT_TIME);
        const XcbPointer<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
        QVERIFY(focus && focus->focus == xcb_window_t(panel.winId()));
    };
    m_hotKey = std::make_unique<X11GlobalShortcut>(connection(), HotKeyManager::keyPosition, [&] {
        ++m_fired;
        openPanel();
    });
    m_hotKey->take();

    for (int presses = 1; presses <= 6; ++presses) {
        xdotool(u"keydown"_s, u"super+shift+y"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_fired, presses, 5000);
        xdotool(u"keyup"_s, u"super+shift+y"_s);
        if (closedBetweenPresses) {
            panel.hide();
            xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_POINTER_ROOT, rootWindow(),
                                XCB_CURRENT_TIME);
            xcb_flush(connection());
        }
        // The release has been handled before the next press.
        press(QString());
    }
    m_hotKey.reset();
}

void TestX11Desktop::otherCombinationsDoNotFire()
{
    m_fired = 0;
    m_hotKey = std::make_unique<X11GlobalShortcut>(connection(), HotKeyManager::keyPosition,
                                                   [this] { ++m_fired; });
    m_hotKey->take();
    press(u"y shift+y super+y ctrl+super+shift+y alt+super+shift+y super+shift+t"_s);
    QCOMPARE(m_fired, 0);
}

void TestX11Desktop::unregisterReleasesTheKey()
{
    m_fired = 0;
    HotKeyManager manager(std::make_unique<X11GlobalShortcut>(
        connection(), HotKeyManager::keyPosition, [this] { ++m_fired; }));
    manager.registerHotKey();
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 1);

    manager.unregisterHotKey();
    manager.unregisterHotKey();
    QVERIFY(!manager.isRegistered());
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 1);

    manager.registerHotKey();
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 2);
}

void TestX11Desktop::hotKeyStaysInThePositionOfY()
{
    m_fired = 0;
    m_hotKey = std::make_unique<X11GlobalShortcut>(connection(), HotKeyManager::keyPosition,
                                                   [this] { ++m_fired; });
    m_hotKey->take();
    const xcb_keycode_t grabbed = m_hotKey->grabbedKeycode();
    QVERIFY(grabbed != 0);

    // On a German keyboard the key where a US keyboard has Y types Z, and Y sits elsewhere.
    run(u"setxkbmap"_s, {u"de"_s});
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 0);
    press(u"super+shift+z"_s);
    QCOMPARE(m_fired, 1);
    QCOMPARE(m_hotKey->grabbedKeycode(), grabbed);

    run(u"setxkbmap"_s, {u"us"_s});
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 2);
}

void TestX11Desktop::managerChoosesTheKeyGrab()
{
    m_fired = 0;
    LogCapture log;
    HotKeyManager manager([this] { ++m_fired; });
    manager.registerHotKey();
    press(u"super+shift+y"_s);
    QCOMPARE(m_fired, 1);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));
    manager.unregisterHotKey();
}

void TestX11Desktop::startFakeFileManager(const QByteArray& copied)
{
    m_fileManager = std::make_unique<QProcess>();
    m_fileManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_fileManager->start(QCoreApplication::applicationFilePath(),
                         {QLatin1String(fakeFileManagerFlag), QString::fromLatin1(copied)});
    QVERIFY(m_fileManager->waitForStarted(10000));
    QByteArray output;
    while (!output.contains("ready\n") && m_fileManager->waitForReadyRead(10000)) {
        output += m_fileManager->readAllStandardOutput();
    }
    QVERIFY2(output.contains("ready\n"), "the stand-in file manager did not start");
}

void TestX11Desktop::selectionComesFromTheActiveFileManager()
{
    auto* users = new QMimeData;
    users->setText(u"the user's text"_s);
    users->setHtml(u"<i>the user's text</i>"_s);
    QGuiApplication::clipboard()->setMimeData(users);

    startFakeFileManager("copy\nfile:///home/u/a%20b.txt\nfile:///home/u/caf%C3%A9/");
    LogCapture log;
    const QStringList selected = FinderSelectionReader::selectedFileURLs();
    QCOMPARE(selected, (QStringList{u"/home/u/a b.txt"_s, u"/home/u/caf\u00e9/"_s}));
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));

    // The user's clipboard is back, every format of it.
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    QVERIFY(now);
    QCOMPARE(now->text(), u"the user's text"_s);
    QCOMPARE(now->html(), u"<i>the user's text</i>"_s);
    QVERIFY(!now->hasFormat(u"x-special/gnome-copied-files"_s));
}

void TestX11Desktop::nothingSelectedGivesAnEmptyList()
{
    // A file list the user copied earlier is not the selection.
    auto* earlier = new QMimeData;
    earlier->setData(u"x-special/gnome-copied-files"_s, "copy\nfile:///earlier"_ba);
    QGuiApplication::clipboard()->setMimeData(earlier);

    startFakeFileManager(QByteArray());
    LogCapture log;
    QVERIFY(FinderSelectionReader::selectedFileURLs().isEmpty());
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(u"x-special/gnome-copied-files"_s),
             "copy\nfile:///earlier"_ba);
}

void TestX11Desktop::withoutFileManagerTheClipboardServes()
{
    setActiveWindow(XCB_NONE);
    auto* copied = new QMimeData;
    copied->setData(u"text/uri-list"_s, "file:///srv/one\r\nhttps://example.org/\r\n"_ba);
    QGuiApplication::clipboard()->setMimeData(copied);
    QCOMPARE(FinderSelectionReader::selectedFileURLs(), QStringList{u"/srv/one"_s});

    QGuiApplication::clipboard()->setText(u"just text"_s);
    QVERIFY(FinderSelectionReader::selectedFileURLs().isEmpty());
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], fakeFileManagerFlag) == 0) {
        return runFakeFileManager(argc, argv);
    }
    // The X server must outlive the application that talks to it.
    Xvfb xvfb;
    if (!xvfb.display().isEmpty()) {
        qputenv("DISPLAY", xvfb.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QGuiApplication app(argc, argv);
    TestX11Desktop test(xvfb.display());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11desktop.moc"
