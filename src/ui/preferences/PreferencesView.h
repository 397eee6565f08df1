// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"
#include "ui/preferences/PreferencesServices.h"

#include <QWidget>

class AutoCleanFoldersEditor;
class EphemoraStore;
class FileTypeRulesEditor;
class GeneralPreferencesPage;
class QTabWidget;

// The preferences window's content: three tabs that write every change to the settings at once.
// Whenever the settings record is replaced, from here or elsewhere, every tab shows the new one.
class PreferencesView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{620, 620};

    PreferencesView(EphemoraStore& store, PreferencesServices services, QWidget* parent = nullptr);

    void refresh();

    QTabWidget* tabs() const { return m_tabs; }
    GeneralPreferencesPage* generalPage() const { return m_general; }
    FileTypeRulesEditor* fileTypeRulesPage() const { return m_fileRules; }
    AutoCleanFoldersEditor* foldersPage() const { return m_folders; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onSettingsChanged();
    void refreshTabs();

    EphemoraStore& m_store;
    QTabWidget* m_tabs;
    GeneralPreferencesPage* m_general;
    FileTypeRulesEditor* m_fileRules;
    AutoCleanFoldersEditor* m_folders;
    EphemoraTheme m_theme;
};
