// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/ThemeStyle.h"

#include "ui/style/UiStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    if (element == PE_IndicatorRadioButton) {
        drawRadioIndicator(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawRadioIndicator(const QStyleOption* option, QPainter* painter)
{
    const QPalette& palette = option->palette;
    const bool enabled = option->state & State_Enabled;
    const bool keyboardFocus =
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    // A pen of one and a half pixels: a thinner one would be smeared to half its contrast.
    constexpr qreal ringWidth = 1.5;
    const qreal side = std::min(option->rect.width(), option->rect.height()) - ringWidth;
    QRectF circle(0, 0, side, side);
    circle.moveCenter(QRectF(option->rect).center());

    QColor ring = keyboardFocus ? UiStyle::accent(palette) : UiStyle::controlOutline(palette);
    QColor fill = palette.color(QPalette::Base);
    if (option->state & State_Sunken) {
        fill = UiStyle::isDark(palette) ? fill.lighter(140) : fill.darker(110);
    }
    if (!enabled) {
        ring = UiStyle::withAlpha(ring, 0.45);
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ring, ringWidth));
    painter->setBrush(fill);
    painter->drawEllipse(circle);
    if (option->state & State_On) {
        QColor dot = UiStyle::accent(palette);
        if (!enabled) {
            dot = palette.color(QPalette::Disabled, QPalette::Text);
        }
        const qreal dotSide = side / 2;
        QRectF inner(0, 0, dotSide, dotSide);
        inner.moveCenter(circle.center());
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        painter->drawEllipse(inner);
    }
    painter->restore();
}
