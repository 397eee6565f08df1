// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/UiStyle.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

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

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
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
