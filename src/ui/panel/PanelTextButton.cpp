// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/PanelTextButton.h"

#include "ui/style/UiStyle.h"
#include "ui/widgets/EnterKey.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int buttonHeight = 28;
constexpr int padding = 12;
constexpr qreal radius = 9;

QFont labelFont()
{
    return UiStyle::font(12, QFont::DemiBold);
}

} // namespace

PanelTextButton::PanelTextButton(bool danger, QWidget* parent)
    : QAbstractButton(parent)
    , m_danger(danger)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PanelTextButton::sizeHint() const
{
    return {QFontMetrics(labelFont()).horizontalAdvance(text()) + 2 * padding, buttonHeight};
}

void PanelTextButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PanelTextButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PanelTextButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void PanelTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor tone = m_danger ? UiStyle::red(pal) : UiStyle::accent(pal);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, UiStyle::material(pal));
    if (isEnabled()) {
        const qreal opacity = isDown() ? 0.26 : m_hovering ? 0.18 : (m_danger ? 0.1 : 0.08);
        painter.fillPath(shape, UiStyle::withAlpha(tone, opacity));
    }
    if (UiStyle::showsFocus(this)) {
        UiStyle::drawFocusRing(painter, rect(), radius, pal);
    }
    painter.setFont(labelFont());
    QColor ink = isEnabled() ? tone : UiStyle::secondaryText(pal);
    if (!isEnabled()) {
        ink = UiStyle::withAlpha(ink, 0.6);
    }
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void PanelTextButton::keyPressEvent(QKeyEvent* event)
{
    if (!EnterKey::clicks(this, event)) {
        QAbstractButton::keyPressEvent(event);
    }
}
