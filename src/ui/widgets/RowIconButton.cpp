// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/RowIconButton.h"

#include "ui/style/UiStyle.h"
#include "ui/widgets/EnterKey.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

RowIconButton::RowIconButton(Symbol symbol, bool danger, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_danger(danger)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // The list puts the buttons of its current row in the Tab order.
    setFocusPolicy(Qt::NoFocus);
    m_hoverAnimation.setDuration(120);
    m_hoverAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toReal();
        update();
    });
}

void RowIconButton::setSymbol(Symbol symbol)
{
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
}

void RowIconButton::setConcealed(bool concealed)
{
    if (concealed != m_concealed) {
        m_concealed = concealed;
        update();
    }
}

void RowIconButton::setHovering(bool hovering)
{
    if (hovering == m_hovering) {
        return;
    }
    m_hovering = hovering;
    m_hoverAnimation.stop();
    m_hoverAnimation.setStartValue(m_hoverProgress);
    m_hoverAnimation.setEndValue(hovering ? 1.0 : 0.0);
    m_hoverAnimation.start();
}

void RowIconButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void RowIconButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void RowIconButton::keyPressEvent(QKeyEvent* event)
{
    // Up and Down move between rows, as in the list itself; Left and Right stay between the
    // buttons of the row.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        return;
    default:
        if (!EnterKey::clicks(this, event)) {
            QAbstractButton::keyPressEvent(event);
        }
    }
}

static QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void RowIconButton::paintEvent(QPaintEvent*)
{
    if (m_concealed) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor base = m_danger ? UiStyle::red(pal) : UiStyle::accent(pal);
    const qreal awayOpacity = m_danger ? 0.16 : 0.055;
    const qreal hoverOpacity = m_danger ? 0.3 : 0.22;
    qreal opacity = awayOpacity + (hoverOpacity - awayOpacity) * m_hoverProgress;
    if (isDown()) {
        opacity = std::min(1.0, opacity + 0.12);
    }

    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, UiStyle::withAlpha(base, opacity));

    // The tint is cached per colour, so the blend moves in a few fixed steps.
    const qreal step = std::round(m_hoverProgress * 6) / 6;
    QColor foreground =
        m_danger ? UiStyle::red(pal) : mix(UiStyle::primaryText(pal), UiStyle::accent(pal), step);
    foreground.setAlpha(255);
    constexpr int glyph = 15;
    const QPixmap pixmap = Symbols::tinted(m_symbol, foreground, glyph, devicePixelRatioF());
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, pixmap);
    if (UiStyle::showsFocus(this)) {
        UiStyle::drawFocusRing(painter, rect(), 10, pal);
    }
}
