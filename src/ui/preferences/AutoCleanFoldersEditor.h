// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/preferences/RuleRowList.h"

#include <QWidget>

#include <memory>

class AutoCleanFolderRow;
class EphemoraStore;
class QLabel;
class QPushButton;
struct EphemoraAutoCleanFolderRule;

// The "Folders" tab: an add button that opens a folder picker, and one block per watched folder.
class AutoCleanFoldersEditor : public QWidget {
    Q_OBJECT
public:
    // One line above the list that says what it is for.
    QLabel* description() const { return m_description; }
    explicit AutoCleanFoldersEditor(EphemoraStore& store, QWidget* parent = nullptr);
    ~AutoCleanFoldersEditor() override;

    void refresh();

    QPushButton* addButton() const { return m_add; }
    const QList<AutoCleanFolderRow*>& rows() const;
    // Shown when a folder was refused (the program's own data folder); hidden otherwise.
    QLabel* refusal() const { return m_refusal; }

    // What the picker does with its result: the first folder chosen, if any, is added.
    void addChosenFolders(const QStringList& folders);

private:
    void showFolderPicker();

    EphemoraStore& m_store;
    FormSection* m_section;
    QLabel* m_description;
    QPushButton* m_add;
    QLabel* m_refusal;
    bool m_showingFolderPicker = false;
    std::unique_ptr<RuleRowList<AutoCleanFolderRow, EphemoraAutoCleanFolderRule>> m_rows;
};
