// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

#include <QWidget>

class DurationEditor;
class EphemoraStore;
class QLabel;
class QLineEdit;
class QPushButton;
class ToggleRow;

// The controls of one file-type rule, bound to the rule by its id. While the rule is in the
// list the row shows it as stored; once it has gone, the values the row was built with.
class FileTypeRuleRow : public QWidget {
    Q_OBJECT
public:
    FileTypeRuleRow(EphemoraStore& store, const EphemoraFileTypeRule& rule,
                    QWidget* parent = nullptr);

    const QUuid& ruleId() const { return m_fallback.id; }
    void refresh();

    static QString title(const EphemoraFileTypeRule& rule);

    ToggleRow* enabledRow() const { return m_enabled; }
    QLineEdit* extensionsField() const { return m_extensions; }
    DurationEditor* lifespanEditor() const { return m_lifespan; }
    QPushButton* removeButton() const { return m_remove; }
    QString lifespanText() const;

private:
    EphemoraFileTypeRule current() const;

    EphemoraStore& m_store;
    EphemoraFileTypeRule m_fallback;
    ToggleRow* m_enabled;
    QLineEdit* m_extensions;
    QLabel* m_lifespanLabel;
    DurationEditor* m_lifespan;
    QPushButton* m_remove;
};
