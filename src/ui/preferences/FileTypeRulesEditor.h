// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/preferences/RuleRowList.h"

#include <QWidget>

#include <memory>

class EphemoraStore;
class FileTypeRuleRow;
class QPushButton;
struct EphemoraFileTypeRule;

// The "File type rules" tab: an add button and one block per rule, in list order.
class FileTypeRulesEditor : public QWidget {
    Q_OBJECT
public:
    explicit FileTypeRulesEditor(EphemoraStore& store, QWidget* parent = nullptr);
    ~FileTypeRulesEditor() override;

    void refresh();

    QPushButton* addButton() const { return m_add; }
    const QList<FileTypeRuleRow*>& rows() const;

private:
    EphemoraStore& m_store;
    FormSection* m_section;
    QPushButton* m_add;
    std::unique_ptr<RuleRowList<FileTypeRuleRow, EphemoraFileTypeRule>> m_rows;
};
