// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/SplashWindow.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSplashWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        if (SplashWindow* splash = SplashWindow::current()) {
            splash->close();
        }
        QTRY_VERIFY(!SplashWindow::current());
    }

    void returnsAtOnceAndRemovesItself()
    {
        SplashWindow::showSplash(0.05, {}, true);
        // The call does not wait for the fade-in: the card is there, still transparent.
        QPointer<SplashWindow> splash = SplashWindow::current();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowOpacity() < 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
        QVERIFY(!SplashWindow::current());
    }

    void fadesInBeforeItFadesOut()
    {
        SplashWindow::showSplash(10, {}, true);
        QPointer<SplashWindow> splash = SplashWindow::current();
        QTRY_COMPARE_WITH_TIMEOUT(splash->windowOpacity(), 1.0, 5000);
        QVERIFY(splash->isVisible());
    }

    // Qt's Wayland plugin (like the offscreen one the tests run on) cannot make a window
    // translucent and says so at every step of a fade.
    void withoutTranslucencyTheCardJustComesAndGoes()
    {
        QVERIFY(SplashWindow::platformFades(u"xcb"_s));
        QVERIFY(!SplashWindow::platformFades(u"wayland"_s));
        QVERIFY(!SplashWindow::platformFades(u"offscreen"_s));
        QTest::failOnWarning(QRegularExpression(u"opacity"_s));
        SplashWindow::showSplash(0.05);
        QPointer<SplashWindow> splash = SplashWindow::current();
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->windowOpacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    }

    void isAFramelessCardAboveOtherWindows()
    {
        SplashWindow::showSplash(10);
        SplashWindow* splash = SplashWindow::current();
        QCOMPARE(splash->size(), SplashWindow::cardSize);
        const Qt::WindowFlags flags = splash->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(splash->testAttribute(Qt::WA_TranslucentBackground));
    }

    void withoutSplashImageShowsLogoAndCyanTitle()
    {
        SplashWindow::showSplash(10);
        SplashWindow* splash = SplashWindow::current();
        QVERIFY(!splash->hasSplashImage());
        const QImage face = splash->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal ratio = face.devicePixelRatio();
        // Outside the rounded corner nothing is drawn.
        QCOMPARE(qAlpha(face.pixel(1, 1)), 0);
        // Inside, the very dark blue card.
        const QColor card = face.pixelColor(int(250 * ratio), int(40 * ratio));
        QVERIFY2(card.blue() < 40 && card.red() < 20, qPrintable(card.name()));
        // The title is cyan, under the logo; the logo has colour in its upper half.
        auto countWhere = [&](QRect area, auto test) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    count += test(face.pixelColor(int(x * ratio), int(y * ratio))) ? 1 : 0;
                }
            }
            return count;
        };
        const auto cyan = [](const QColor& c) {
            return c.red() < 80 && c.green() > 200 && c.blue() > 200;
        };
        QVERIFY(countWhere(QRect(100, 300, 300, 80), cyan) > 200);
        const auto bright = [](const QColor& c) { return c.lightness() > 120; };
        QVERIFY(countWhere(QRect(160, 100, 180, 180), bright) > 500);
    }

    void aNewSplashReplacesTheOld()
    {
        SplashWindow::showSplash(10);
        QPointer<SplashWindow> first = SplashWindow::current();
        SplashWindow::showSplash(10);
        QVERIFY(SplashWindow::current() != first);
        QTRY_VERIFY(first.isNull());
    }
};

QTEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
