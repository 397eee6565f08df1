// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/DurationEditor.h"

#include "core/text/Localized.h"
#include "ui/style/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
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
    const std::array<qint64, 3> maximum{m_math.maxDays(), 23, 59};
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

        column.field = new QSpinBox(box);
        column.field->setFont(UiStyle::calloutFont());
        column.field->setRange(0, int(std::min<qint64>(maximum[static_cast<size_t>(i)], 9999)));
        // Typed digits count once the field is left or Enter is pressed, not at every digit.
        column.field->setKeyboardTracking(false);
        column.field->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        column.field->setMinimumWidth(72);
        column.field->setFocusPolicy(Qt::StrongFocus);
        // The title names the field for screen readers.
        column.title->setBuddy(column.field);
        stack->addWidget(column.field, 0, Qt::AlignLeading);

        connect(column.field, &QSpinBox::valueChanged, this,
                [this, part](int value) { request(part, value); });
        row->addWidget(box, 0, Qt::AlignVCenter | Qt::AlignLeading);
    }
    row->addStretch(1);
    retranslate();
}

void DurationEditor::setTotalMinutes(qint64 minutes)
{
    m_math.totalMinutes = minutes;
    refresh();
}

void DurationEditor::step(Part part, int delta)
{
    field(part)->stepBy(delta);
}

QSpinBox* DurationEditor::field(Part part) const
{
    return m_columns[static_cast<size_t>(part)].field;
}

QString DurationEditor::valueText(Part part) const
{
    return field(part)->text();
}

void DurationEditor::retranslate()
{
    m_columns[0].title->setText(Localized::durationDays());
    m_columns[1].title->setText(Localized::durationHours());
    m_columns[2].title->setText(Localized::durationMinutes());
    const std::array<QString, 3> units{Localized::daysShort(), Localized::hoursShort(),
                                       Localized::minutesShort()};
    for (size_t i = 0; i < 3; ++i) {
        m_columns[i].field->setSuffix(u' ' + units[i]);
    }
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
    // What the owner stored, or the value from before when it stored nothing.
    refresh();
}

void DurationEditor::refresh()
{
    const std::array<qint64, 3> values{m_math.days(), m_math.hours(), m_math.minutes()};
    for (size_t i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(m_columns[i].field);
        m_columns[i].field->setValue(int(values[i]));
    }
}
