// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/UiStyle.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace UiStyle {

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result = QApplication::font();
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QFont captionFont()
{
    return font(11);
}
QFont smallCaptionFont()
{
    return font(10);
}
QFont calloutFont()
{
    return font(12);
}
QFont headlineFont()
{
    return font(13, QFont::DemiBold);
}
QFont title2Font()
{
    return font(17, QFont::Bold);
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

QColor primaryText(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondaryText(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::WindowText), isDark(palette) ? 0.6 : 0.55);
}

QColor orange(const QPalette& palette)
{
    return isDark(palette) ? QColor(0xff, 0x9f, 0x0a) : QColor(0xf0, 0x8a, 0x00);
}

QColor red(const QPalette& palette)
{
    return isDark(palette) ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
}

QColor cyan(const QPalette& palette)
{
    return isDark(palette) ? QColor(0x64, 0xd2, 0xff) : QColor(0x1e, 0xa8, 0xd8);
}

QColor material(const QPalette& palette)
{
    return isDark(palette) ? withAlpha(QColor(0x3a, 0x3a, 0x40), 0.55)
                           : withAlpha(QColor(0xff, 0xff, 0xff), 0.6);
}

QColor controlOutline(const QPalette& palette)
{
    constexpr double textShare = 0.55;
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const auto mix = [&](double a, double b) { return a + (b - a) * textShare; };
    return QColor::fromRgbF(float(mix(window.redF(), text.redF())),
                            float(mix(window.greenF(), text.greenF())),
                            float(mix(window.blueF(), text.blueF())));
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool showsFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QPainter& painter, const QRectF& bounds, qreal radius, const QPalette& palette)
{
    constexpr qreal width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QColor ring = accent(palette);
    ring.setAlpha(255);
    painter.setPen(QPen(ring, width));
    const qreal inset = width / 2;
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset),
                            std::max<qreal>(0, radius - inset), std::max<qreal>(0, radius - inset));
    painter.restore();
}

} // namespace UiStyle
