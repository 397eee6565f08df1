// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/FileManagerActionsService.h"
#include "core/engine/Disposer.h"
#include "ui/preferences/PreferencesServices.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class DurationEditor;
class EphemoraStore;
class FormSection;
class HotKeyHint;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ToggleRow;

// The "General" tab: default expiry, panel, theme, warnings, and what happens when time is up.
// Every control writes the whole settings record through the store at once and shows what was
// stored.
class GeneralPreferencesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 notifyEditorMaxMinutes = 10080;
    static constexpr qint64 retentionMinHours = 1;
    static constexpr qint64 retentionMaxHours = 168;

    GeneralPreferencesPage(EphemoraStore& store, PreferencesServices services,
                           QWidget* parent = nullptr);

    // Shows the current settings record, in the language of the moment.
    void refresh();
    // The panel opens as an ordinary window, which stays open anyway: "Keep panel open" has
    // nothing to say then, and is not shown.
    void setPanelIsWindow(bool window);

    DurationEditor* defaultExpiryEditor() const { return m_defaultExpiry; }
    DurationEditor* notifyBeforeEditor() const { return m_notifyBefore; }
    ToggleRow* pauseAllRow() const { return m_pauseAll; }
    ToggleRow* keepPanelOpenRow() const { return m_keepPanelOpen; }
    ToggleRow* notificationsRow() const { return m_notifications; }
    // "When time is up": the Recovery folder, the Trash, or deleted for good.
    using Fate = Disposer::Mode;
    QRadioButton* fateChoice(Fate fate) const;
    // What the chosen fate does, as the note under the choice says it.
    static QString fateNote(const EphemoraSettings& settings);
    QString fateNote() const;
    QComboBox* themePicker() const { return m_theme; }
    ToggleRow* startAtLoginRow() const { return m_startAtLogin; }
    QPushButton* fileManagerButton() const { return m_fileManagerButton; }
    HotKeyHint* hotKeyHint() const { return m_hotKeyHint; }
    QString fileManagerStatus() const;
    QSpinBox* retentionField() const { return m_retention; }
    QString defaultExpiryText() const;
    QString notifyBeforeText() const;
    QString retentionText() const;

private:
    using Outcome = FileManagerActionsService::Outcome;
    using FileManager = FileManagerActionsService::FileManager;
    // One line per outcome, naming the file managers that had it.
    static QString outcomeText(const QString& managers, Outcome outcome);
    QString fileManagerOutcomesText() const;
    // The steps of building the page, in the order of its sections.
    FormSection* buildGeneralSection();
    QWidget* buildThemeRow();
    QWidget* buildFileManagerRow();
    FormSection* buildNotificationsSection();
    FormSection* buildExpirySection();
    QWidget* buildRetentionRow();
    void setFate(Fate fate);
    void setStartAtLogin(bool on);
    void addToFileManager();

    EphemoraStore& m_store;
    PreferencesServices m_services;
    FormSection* m_general;
    FormSection* m_notificationsSection;
    FormSection* m_expiry;
    QLabel* m_defaultExpiryLabel;
    DurationEditor* m_defaultExpiry;
    ToggleRow* m_pauseAll;
    ToggleRow* m_keepPanelOpen;
    QLabel* m_themeLabel;
    QComboBox* m_theme;
    ToggleRow* m_startAtLogin;
    QLabel* m_fileManagerLabel;
    QPushButton* m_fileManagerButton;
    QLabel* m_fileManagerStatus;
    HotKeyHint* m_hotKeyHint;
    // What the last "Add to file manager" did for each file manager, empty before it; told again
    // on every refresh.
    QList<std::pair<FileManager, Outcome>> m_fileManagerOutcomes;
    ToggleRow* m_notifications;
    QLabel* m_notifyBeforeLabel;
    DurationEditor* m_notifyBefore;
    QButtonGroup* m_fates;
    QLabel* m_retentionLabel;
    QSpinBox* m_retention;
    QLabel* m_note;
};
