// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/StepperControl.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

static QToolButton* makeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(80);
    button->setFixedSize(20, 12);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

StepperControl::StepperControl(QWidget* parent)
    : QWidget(parent)
    , m_up(makeArrow(Qt::UpArrow, this))
    , m_down(makeArrow(Qt::DownArrow, this))
{
    m_up->setAccessibleName(u"+"_s);
    m_down->setAccessibleName(u"-"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, &StepperControl::stepUp);
    connect(m_down, &QToolButton::clicked, this, &StepperControl::stepDown);
    updateButtons();
}

void StepperControl::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    updateButtons();
}

void StepperControl::setValue(qint64 value)
{
    m_value = value;
    updateButtons();
}

void StepperControl::stepUp()
{
    if (m_value < m_maximum) {
        emit valueRequested(m_value + 1);
    }
}

void StepperControl::stepDown()
{
    if (m_value > m_minimum) {
        emit valueRequested(m_value - 1);
    }
}

void StepperControl::updateButtons()
{
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}
