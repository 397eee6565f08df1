// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/text/DurationEditorMath.h"

#include <QWidget>

#include <array>

class QLabel;
class QSpinBox;

// Days, hours and minutes of a bound number of minutes, each in a number field that takes typed
// digits, Up/Down and Page Up/Down. The editor shows the value it was last given (clamped into
// its limits) and reports each change as the new total; the owner writes it and gives the editor
// the value as it was stored.
class DurationEditor : public QWidget {
    Q_OBJECT
public:
    enum class Part { Days, Hours, Minutes };

    explicit DurationEditor(qint64 minTotalMinutes,
                            qint64 maxTotalMinutes = DurationEditorMath::defaultMaxTotalMinutes,
                            QWidget* parent = nullptr);

    void setTotalMinutes(qint64 minutes);
    qint64 totalMinutes() const { return m_math.totalMinutes; }

    // Steps of a part, as its arrows or Up/Down do them.
    void step(Part part, int delta);

    QSpinBox* field(Part part) const;
    // The value with its unit as shown, such as "3 h".
    QString valueText(Part part) const;

    // Texts again, in the language of the moment.
    void retranslate();

signals:
    void totalMinutesEdited(qint64 minutes);

private:
    struct Column {
        QLabel* title = nullptr;
        QSpinBox* field = nullptr;
    };

    void refresh();
    void request(Part part, qint64 partValue);

    DurationEditorMath m_math;
    std::array<Column, 3> m_columns;
};
