// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DisplayCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The X server of the environment: ":0" takes connections, nothing else does.
bool onlyZeroAccepts(const QByteArray& display)
{
    return display == ":0";
}

} // namespace

// Whether Qt will find a display, decided before any GUI object exists.
class TestDisplayCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // A Wayland socket stand-in: only its presence is looked at.
        QFile socket(m_runtime.filePath(u"wayland-1"_s));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }

    void findsTheDisplay_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("problem");

        QTest::newRow("nothing set")
            << QStringList{} << false << u"DISPLAY and WAYLAND_DISPLAY are not set"_s;
        QTest::newRow("X11") << QStringList{u"DISPLAY=:0"_s} << true << QString();
        QTest::newRow("X11 gone, as over ssh with a stale DISPLAY")
            << QStringList{u"DISPLAY=:7"_s} << false
            << u"cannot reach the display (DISPLAY=:7, WAYLAND_DISPLAY=)"_s;
        QTest::newRow("offscreen needs no display")
            << QStringList{u"QT_QPA_PLATFORM=offscreen"_s} << true << QString();
        QTest::newRow("a platform with options")
            << QStringList{u"QT_QPA_PLATFORM=vnc:size=800x600"_s} << true << QString();
        QTest::newRow("Wayland session")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-1"_s} << true
            << QString();
        QTest::newRow("Wayland socket missing")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-9"_s} << false
            << u"cannot reach the display (DISPLAY=, WAYLAND_DISPLAY=wayland-9)"_s;
        // Qt 6.4 runs on Wayland on GNOME too: a dead Xwayland does not matter.
        QTest::newRow("GNOME's Wayland session")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_CURRENT_DESKTOP=GNOME"_s,
                           u"WAYLAND_DISPLAY=wayland-1"_s, u"DISPLAY=:7"_s}
            << true << QString();
        QTest::newRow("GNOME's Wayland session without DISPLAY")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_CURRENT_DESKTOP=GNOME"_s,
                           u"WAYLAND_DISPLAY=wayland-1"_s}
            << true << QString();
        QTest::newRow("a Wayland display named outside a Wayland session")
            << QStringList{u"WAYLAND_DISPLAY=wayland-1"_s} << true << QString();
        // Qt falls back to X11 when Wayland fails.
        QTest::newRow("Wayland socket gone, X11 there")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-9"_s,
                           u"DISPLAY=:0"_s}
            << true << QString();
        QTest::newRow("Wayland then X11, the first fails")
            << QStringList{u"QT_QPA_PLATFORM=wayland;xcb"_s, u"WAYLAND_DISPLAY=wayland-9"_s,
                           u"DISPLAY=:0"_s}
            << true << QString();
        QTest::newRow("X11 asked for, only Wayland there")
            << QStringList{u"QT_QPA_PLATFORM=xcb"_s, u"WAYLAND_DISPLAY=wayland-1"_s} << false
            << u"cannot reach the display (DISPLAY=, WAYLAND_DISPLAY=wayland-1)"_s;
    }
    void findsTheDisplay()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, reachable);
        QFETCH(QString, problem);
        QProcessEnvironment environment;
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        for (const QString& variable : variables) {
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        }
        const DisplayCheck::Answer answer = DisplayCheck::check(environment, &onlyZeroAccepts);
        QCOMPARE(answer.reachable, reachable);
        QCOMPARE(answer.problem, problem);
    }
};

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
