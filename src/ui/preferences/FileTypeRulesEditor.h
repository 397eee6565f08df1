// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/preferences/RuleRowList.h"

#include <QWidget>

#include <memory>

class EphemoraStore;
class FileTypeRuleRow;
class QLabel;
class QPushButton;
struct EphemoraFileTypeRule;

// The "File type rules" tab: an add button and one block per rule, in list order.
class FileTypeRulesEditor : public QWidget {
    Q_OBJECT
public:
    // One line above the list that says what it is for.
    QLabel* description() const { return m_description; }
    explicit FileTypeRulesEditor(EphemoraStore& store, QWidget* parent = nullptr);
    ~FileTypeRulesEditor() override;

    void refresh();

    QPushButton* addButton() const { return m_add; }
    const QList<FileTypeRuleRow*>& rows() const;

private:
    EphemoraStore& m_store;
    FormSection* m_section;
    QLabel* m_description;
    QPushButton* m_add;
    std::unique_ptr<RuleRowList<FileTypeRuleRow, EphemoraFileTypeRule>> m_rows;
};
