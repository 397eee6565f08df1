// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/HeaderButton.h"

#include "ui/style/UiStyle.h"
#include "ui/widgets/EnterKey.h"

#include <QPainter>
#include <QPainterPath>

HeaderButton::HeaderButton(Symbol symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void HeaderButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HeaderButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void HeaderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, UiStyle::material(pal));
    if (m_hovering || isDown()) {
        painter.fillPath(shape, UiStyle::withAlpha(UiStyle::accent(pal), isDown() ? 0.2 : 0.1));
    }
    if (UiStyle::showsFocus(this)) {
        UiStyle::drawFocusRing(painter, rect(), 12, pal);
    }
    constexpr int glyph = 18;
    painter.drawPixmap(
        (width() - glyph) / 2, (height() - glyph) / 2,
        Symbols::tinted(m_symbol, UiStyle::primaryText(pal), glyph, devicePixelRatioF()));
}

void HeaderButton::keyPressEvent(QKeyEvent* event)
{
    if (!EnterKey::clicks(this, event)) {
        QAbstractButton::keyPressEvent(event);
    }
}
