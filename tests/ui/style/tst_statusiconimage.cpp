// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/AppImages.h"
#include "ui/style/StatusIconImage.h"
#include "ui/style/UiStyle.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette paletteWithWindow(const QColor& window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// The most opaque pixel's colour of the icon drawn at a size, and how many pixels are drawn.
std::pair<QColor, int> glyph(const QIcon& icon, int side)
{
    const QImage image =
        icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor strongest(Qt::transparent);
    int drawnPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            drawnPixels += pixel.alpha() > 0 ? 1 : 0;
            if (pixel.alpha() > strongest.alpha()) {
                strongest = pixel;
            }
        }
    }
    return {strongest, drawnPixels};
}

} // namespace

class TestStatusIconImage : public QObject {
    Q_OBJECT
private slots:
    // A glyph that reads as disabled next to the desktop's own icons is the fault: it must
    // stand out from the panel as well as they do (WCAG's 4.5:1 for text).
    void standsOutFromThePanel_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("appWindow");
        QTest::addColumn<QByteArray>("desktop");
        QTest::newRow("Breeze, light panel")
            << QColor(0xef, 0xf0, 0xf1) << QColor(0xef, 0xf0, 0xf1) << "KDE"_ba;
        QTest::newRow("Breeze Dark")
            << QColor(0x31, 0x36, 0x3b) << QColor(0x31, 0x36, 0x3b) << "KDE"_ba;
        // GNOME's top bar is dark whatever the applications' theme.
        QTest::newRow("GNOME with light Adwaita")
            << QColor(0x00, 0x00, 0x00) << QColor(0xfa, 0xfa, 0xfa) << "ubuntu:GNOME"_ba;
        QTest::newRow("sway's bar with a light theme")
            << QColor(0x00, 0x00, 0x00) << QColor(0xfa, 0xfa, 0xfa) << "sway"_ba;
        QTest::newRow("XFCE, light")
            << QColor(0xf6, 0xf5, 0xf4) << QColor(0xf6, 0xf5, 0xf4) << "XFCE"_ba;
        QTest::newRow("dark theme elsewhere")
            << QColor(0x30, 0x30, 0x30) << QColor(0x35, 0x35, 0x35) << QByteArray();
    }
    void standsOutFromThePanel()
    {
        QFETCH(QColor, panel);
        QFETCH(QColor, appWindow);
        QFETCH(QByteArray, desktop);
        const QColor colour = StatusIconImage::glyphColour(paletteWithWindow(appWindow), desktop);
        QVERIFY2(contrast(colour, panel) >= 4.5,
                 qPrintable(colour.name() + u" on "_s + panel.name()));
    }

    // Where the bar is known, the glyph stands out from it at least 3:1 (WCAG's figure for
    // graphics), whatever the desktop and the applications' theme say; a tray that tells its
    // icons' colour gets that colour.
    void standsOutFromTheBarItIsOn_data()
    {
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QColor>("appWindow");
        QTest::newRow("swaybar's black, light theme, no desktop named")
            << QColor(0, 0, 0) << QByteArray() << QColor(0xfa, 0xfa, 0xfa);
        QTest::newRow("XFCE's dark panel, light theme")
            << QColor(0x2b, 0x2b, 0x2b) << "XFCE"_ba << QColor(0xf6, 0xf5, 0xf4);
        QTest::newRow("a light panel, dark theme")
            << QColor(0xef, 0xf0, 0xf1) << "LXQt"_ba << QColor(0x30, 0x30, 0x30);
        QTest::newRow("a mid-grey panel")
            << QColor(0x80, 0x80, 0x80) << QByteArray() << QColor(0xfa, 0xfa, 0xfa);
        QTest::newRow("GNOME named, a light bar seen")
            << QColor(0xf0, 0xf0, 0xf0) << "GNOME"_ba << QColor(0xfa, 0xfa, 0xfa);
    }
    void standsOutFromTheBarItIsOn()
    {
        QFETCH(QColor, bar);
        QFETCH(QByteArray, desktop);
        QFETCH(QColor, appWindow);
        StatusIconImage::Backdrop backdrop;
        backdrop.bar = bar;
        const QColor colour =
            StatusIconImage::glyphColour(paletteWithWindow(appWindow), desktop, backdrop);
        QVERIFY2(UiStyle::contrast(colour, bar) >= 3.0,
                 qPrintable(colour.name() + u" on "_s + bar.name()));
        QCOMPARE(UiStyle::contrast(colour, bar), contrast(colour, bar));
    }

    // The tray's own colour wins where it stands out from the bar seen; XFCE's panel given a
    // dark background under a light theme tells the theme's dark text colour all the same.
    void traysOwnColour_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("it stands out")
            << QColor(0x11, 0x22, 0xaa) << QColor(0xee, 0xee, 0xee) << QColor(0x11, 0x22, 0xaa);
        QTest::newRow("no bar seen")
            << QColor(0xdd, 0xcc, 0x11) << QColor() << QColor(0xdd, 0xcc, 0x11);
        QTest::newRow("dark on a dark bar")
            << QColor(0x2e, 0x34, 0x36) << QColor(0x1a, 0x1a, 0x1f) << QColor(0xee, 0xee, 0xec);
    }
    void traysOwnColour()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, bar);
        QFETCH(QColor, expected);
        StatusIconImage::Backdrop backdrop;
        backdrop.trayForeground = foreground;
        if (bar.isValid()) {
            backdrop.bar = bar;
        }
        QCOMPARE(StatusIconImage::glyphColour(paletteWithWindow(Qt::white), "KDE"_ba, backdrop),
                 expected);
    }

    // sway known by its socket alone (no desktop named): light on its black bar, and the
    // drawing, since swaybar shows a theme icon as it is.
    void swayIsKnownByItsSocket()
    {
        StatusIconImage::Backdrop backdrop;
        backdrop.sway = true;
        const QColor colour =
            StatusIconImage::glyphColour(paletteWithWindow(QColor(0xfa, 0xfa, 0xfa)), {}, backdrop);
        QVERIFY(contrast(colour, Qt::black) >= 4.5);
        QVERIFY(StatusIconImage::forTray(true, backdrop).name().isEmpty());
    }

    // The bar's colour from a picture of the icon on it: the glyph in the middle, and a
    // neighbour's bright pixels on part of the edge, leave the bar's colour.
    void barColourIsTheEdgesMiddle()
    {
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(QColor(0x2b, 0x2b, 0x2b));
        QPainter painter(&picture);
        painter.fillRect(QRect(6, 3, 12, 18), Qt::black);
        painter.fillRect(QRect(0, 0, 2, 10), Qt::white);
        painter.end();
        QCOMPARE(StatusIconImage::barColour(picture),
                 std::optional<QColor>(QColor(0x2b, 0x2b, 0x2b)));
        QCOMPARE(StatusIconImage::barColour(QImage()), std::nullopt);
    }

    void isDrawnInThatColourAtTheTraysSizes()
    {
        QVERIFY(!AppImages::icon(u"StatusIcon"_s).isNull());
        const QColor colour(0xee, 0xee, 0xec);
        const QIcon icon = StatusIconImage::drawn(colour);
        for (const int side : {16, 22, 24, 32}) {
            const auto [strongest, drawnPixels] = glyph(icon, side);
            QCOMPARE(strongest.rgb(), colour.rgb());
            QCOMPARE(strongest.alpha(), 255);
            // An hourglass, not a dot or a filled square.
            QVERIFY2(drawnPixels > side * side / 8 && drawnPixels < side * side * 3 / 4,
                     qPrintable(QString::number(drawnPixels)));
        }
    }

    void failureMarkSitsInTheCornerAtEverySize()
    {
        const QColor colour(0xee, 0xee, 0xec);
        const QIcon plain = StatusIconImage::drawn(colour);
        const QIcon marked = StatusIconImage::withFailureMark(plain);
        QCOMPARE(marked.availableSizes(), plain.availableSizes());
        for (const QSize& size : plain.availableSizes()) {
            const QImage before = plain.pixmap(size).toImage();
            const QImage after = marked.pixmap(size).toImage();
            const int side = size.width();
            const QPoint corner(side - 1 - side / 8, side - 1 - side / 8);
            QCOMPARE(after.pixelColor(corner).rgb(), StatusIconImage::failureMarkColour().rgb());
            // Above the mark the glyph stays as it was: still the hourglass, only marked.
            for (int y = 0; y < side / 2 - 2; ++y) {
                for (int x = 0; x < side; ++x) {
                    QCOMPARE(after.pixel(x, y), before.pixel(x, y));
                }
            }
        }
    }

    // Without our icon in the theme (not installed) the tray still gets the drawing.
    void drawnWhenTheThemeLacksOurIcon()
    {
        QVERIFY(!QIcon::hasThemeIcon(StatusIconImage::themeName()));
        const QIcon icon = StatusIconImage::forTray(true);
        QVERIFY(!icon.isNull());
        QVERIFY(icon.name().isEmpty());
        QCOMPARE(StatusIconImage::themeName(), u"io.github.ephemora.Ephemora-symbolic"_s);
    }
};

QTEST_MAIN(TestStatusIconImage)
#include "tst_statusiconimage.moc"
