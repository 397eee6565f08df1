// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QDialog>

#include <array>

class DurationEditor;
class EphemoraStore;
class QLabel;
class QPushButton;

// The sheet that gives one item a new countdown. Nothing reaches the store until Save, and the
// new expiry is measured from that moment.
class ItemTimeView : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 minMinutes = 1;
    static constexpr qint64 maxMinutes = 525600;
    static constexpr std::array<qint64, 4> presets{10, 120, 1440, 10080};

    ItemTimeView(const EphemoraItem& item, EphemoraStore& store, QWidget* parent = nullptr);

    // Whole minutes from now to the expiry, truncated, at least 1.
    static qint64 initialMinutes(const EphemoraItem& item, Timestamp now);

    qint64 minutes() const { return m_minutes; }
    void setMinutes(qint64 minutes);

    DurationEditor* durationEditor() const { return m_editor; }
    QPushButton* presetButton(int index) const { return m_presetButtons.at(index); }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString compactText() const;

    void accept() override;

private:
    EphemoraItem m_item;
    EphemoraStore& m_store;
    qint64 m_minutes = 120;
    QLabel* m_compact;
    DurationEditor* m_editor;
    QList<QPushButton*> m_presetButtons;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
