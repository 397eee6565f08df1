// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QToolButton;

// A label-less up/down stepper. It shows a value it is given and asks for a new one; the owner
// decides what is written and sets the value shown.
class StepperControl : public QWidget {
    Q_OBJECT
public:
    explicit StepperControl(QWidget* parent = nullptr);

    void setRange(qint64 minimum, qint64 maximum);
    void setValue(qint64 value);
    qint64 value() const { return m_value; }
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }

    // One step up or down, as a click on the arrows does; nothing past the range.
    void stepUp();
    void stepDown();

signals:
    void valueRequested(qint64 value);

private:
    void updateButtons();

    qint64 m_minimum = 0;
    qint64 m_maximum = 99;
    qint64 m_value = 0;
    QToolButton* m_up;
    QToolButton* m_down;
};
