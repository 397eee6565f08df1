// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/DurationEditor.h"

#include "core/text/Localized.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/StepperControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

DurationEditor::DurationEditor(qint64 minTotalMinutes, qint64 maxTotalMinutes, QWidget* parent)
    : QWidget(parent)
{
    m_math.minTotalMinutes = minTotalMinutes;
    m_math.maxTotalMinutes = maxTotalMinutes;
    m_math.totalMinutes = minTotalMinutes;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        const auto part = static_cast<Part>(i);
        Column& column = m_columns[static_cast<size_t>(i)];
        auto* box = new QWidget(this);
        box->setMinimumWidth(82);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);

        column.title = new QLabel(box);
        column.title->setFont(UiStyle::smallCaptionFont());
        column.title->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(column.title);

        auto* valueRow = new QHBoxLayout;
        valueRow->setSpacing(3);
        column.value = new QLabel(box);
        column.value->setFont(UiStyle::calloutFont());
        column.value->setMinimumWidth(36);
        column.value->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        valueRow->addWidget(column.value);
        column.stepper = new StepperControl(box);
        valueRow->addWidget(column.stepper);
        valueRow->addStretch(1);
        stack->addLayout(valueRow);

        connect(column.stepper, &StepperControl::valueRequested, this,
                [this, part](qint64 value) { request(part, value); });
        row->addWidget(box, 0, Qt::AlignVCenter | Qt::AlignLeading);
    }
    row->addStretch(1);
    m_columns[0].stepper->setRange(0, m_math.maxDays());
    m_columns[1].stepper->setRange(0, 23);
    m_columns[2].stepper->setRange(0, 59);
    retranslate();
}

void DurationEditor::setTotalMinutes(qint64 minutes)
{
    m_math.totalMinutes = minutes;
    refresh();
}

void DurationEditor::step(Part part, int delta)
{
    StepperControl* control = stepper(part);
    for (int i = 0; i < std::abs(delta); ++i) {
        delta > 0 ? control->stepUp() : control->stepDown();
    }
}

StepperControl* DurationEditor::stepper(Part part) const
{
    return m_columns[static_cast<size_t>(part)].stepper;
}

QString DurationEditor::valueText(Part part) const
{
    return m_columns[static_cast<size_t>(part)].value->text();
}

void DurationEditor::retranslate()
{
    m_columns[0].title->setText(Localized::durationDays());
    m_columns[1].title->setText(Localized::durationHours());
    m_columns[2].title->setText(Localized::durationMinutes());
    refresh();
}

void DurationEditor::request(Part part, qint64 partValue)
{
    qint64 total = 0;
    switch (part) {
    case Part::Days:
        total = m_math.setDays(partValue);
        break;
    case Part::Hours:
        total = m_math.setHours(partValue);
        break;
    case Part::Minutes:
        total = m_math.setMinutes(partValue);
        break;
    }
    emit totalMinutesEdited(total);
}

void DurationEditor::refresh()
{
    const std::array<qint64, 3> values{m_math.days(), m_math.hours(), m_math.minutes()};
    const std::array<QString, 3> units{Localized::daysShort(), Localized::hoursShort(),
                                       Localized::minutesShort()};
    for (size_t i = 0; i < 3; ++i) {
        m_columns[i].value->setText(QString::number(values[i]) + u' ' + units[i]);
        m_columns[i].stepper->setValue(values[i]);
    }
}
