// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A titled group of a preferences form: the title above a rounded panel whose rows are split by
// thin lines.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

    void addRow(QWidget* row);
    // Adds a row holding one button at the leading edge, as the editors' "add" rows have.
    QPushButton* addButtonRow();
    void insertRow(int index, QWidget* row);
    void removeRow(QWidget* row);
    int rowCount() const;
    int indexOfRow(QWidget* row) const;

private:
    class Panel;

    QLabel* m_title;
    Panel* m_panel;
    QVBoxLayout* m_rows;
};

// A label on the left and a switch on the right; the label is cut in its middle when too long.
class ElidedLabel;
class ToggleSwitch;
class ToggleRow : public QWidget {
    Q_OBJECT
public:
    explicit ToggleRow(QWidget* parent = nullptr);

    ElidedLabel* label() const { return m_label; }
    ToggleSwitch* toggle() const { return m_toggle; }
    void setText(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ElidedLabel* m_label;
    ToggleSwitch* m_toggle;
};

// Page content that scrolls when it outgrows the tab.
QWidget* makeScrollingPage(QWidget* content, QWidget* parent);
