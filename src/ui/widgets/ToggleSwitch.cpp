// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/ToggleSwitch.h"

#include "ui/style/UiStyle.h"

#include <QPainter>
#include <QPainterPath>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    m_animation.setDuration(120);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toReal();
        update();
    });
}

void ToggleSwitch::checkStateSet()
{
    // Set from the bound value: jump, no animation.
    m_animation.stop();
    m_position = isChecked() ? 1.0 : 0.0;
    update();
}

void ToggleSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    animateTo(isChecked());
}

void ToggleSwitch::animateTo(bool on)
{
    m_animation.stop();
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(on ? 1.0 : 0.0);
    m_animation.start();
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF track = QRectF(rect()).adjusted(3, 3, -3, -3);
    const qreal radius = track.height() / 2;

    const QColor off = UiStyle::isDark(pal) ? QColor(0x48, 0x48, 0x4e) : QColor(0xd8, 0xd8, 0xdc);
    const QColor on = UiStyle::accent(pal);
    QColor fill = off;
    fill.setRedF(static_cast<float>(off.redF() + (on.redF() - off.redF()) * m_position));
    fill.setGreenF(static_cast<float>(off.greenF() + (on.greenF() - off.greenF()) * m_position));
    fill.setBlueF(static_cast<float>(off.blueF() + (on.blueF() - off.blueF()) * m_position));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    const qreal x = track.left() + 2 + (track.width() - knob - 4) * m_position;
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, track.top() + 2.6, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (UiStyle::showsFocus(this)) {
        // Outside the track, so that it shows on the accent-coloured "on" state too.
        UiStyle::drawFocusRing(painter, rect(), rect().height() / 2.0, pal);
    }
}
