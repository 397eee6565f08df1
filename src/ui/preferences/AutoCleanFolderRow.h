// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

#include <QWidget>

class DurationEditor;
class EphemoraStore;
class QLabel;
class QPushButton;
class ToggleRow;

// The controls of one auto-clean folder, bound to the folder rule by its id.
class AutoCleanFolderRow : public QWidget {
    Q_OBJECT
public:
    AutoCleanFolderRow(EphemoraStore& store, const EphemoraAutoCleanFolderRule& rule,
                       QWidget* parent = nullptr);

    const QUuid& ruleId() const { return m_fallback.id; }
    void refresh();

    static QString title(const EphemoraAutoCleanFolderRule& rule);
    // What a new file in the folder gets: the folder's lifespan, or, while the file type rules
    // apply, a matching rule's lifespan or else the default expiry.
    static QString lifespanText(const EphemoraAutoCleanFolderRule& rule,
                                qint64 defaultExpirationMinutes);
    QString lifespanText() const;

    ToggleRow* enabledRow() const { return m_enabled; }
    ToggleRow* includeExistingRow() const { return m_includeExisting; }
    ToggleRow* applyRulesRow() const { return m_applyRules; }
    DurationEditor* lifespanEditor() const { return m_lifespan; }
    QPushButton* removeButton() const { return m_remove; }

private:
    EphemoraAutoCleanFolderRule current() const;
    using Flag = bool EphemoraAutoCleanFolderRule::*;
    ToggleRow* boundToggle(Flag field);

    EphemoraStore& m_store;
    EphemoraAutoCleanFolderRule m_fallback;
    ToggleRow* m_enabled;
    ToggleRow* m_includeExisting;
    ToggleRow* m_applyRules;
    QLabel* m_lifespanLabel;
    DurationEditor* m_lifespan;
    QPushButton* m_remove;
};
