// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/widgets/FormSection.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>

// Keeps one row widget per rule of a list, matched by id, in list order, after the section's
// first `leading` rows. Rows whose rule is still listed survive a rebuild (so a text field keeps
// its focus and cursor); rows whose rule left are removed.
template <class Row, class Rule>
class RuleRowList {
public:
    RuleRowList(FormSection& section, int leading)
        : m_section(section)
        , m_leading(leading)
    {
    }

    void sync(const QList<Rule>& rules, const std::function<Row*(const Rule&)>& create)
    {
        QHash<QString, Row*> previous = std::move(m_rows);
        m_rows.clear();
        QList<Row*> ordered;
        QHash<QUuid, int> seen;
        for (const Rule& rule : rules) {
            // The same id twice still gets two rows.
            const QString key = rule.id.toString() + u'#' + QString::number(seen[rule.id]++);
            Row* row = previous.take(key);
            if (row == nullptr) {
                row = create(rule);
            }
            m_rows.insert(key, row);
            ordered.append(row);
        }
        for (Row* gone : std::as_const(previous)) {
            m_section.removeRow(gone);
            gone->hide();
            // This may run inside the click of the row's own remove button.
            gone->deleteLater();
        }
        bool inOrder = true;
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            if (m_section.indexOfRow(ordered[i]) != m_leading + i) {
                inOrder = false;
                break;
            }
        }
        if (!inOrder) {
            for (Row* row : std::as_const(ordered)) {
                m_section.removeRow(row);
            }
            for (qsizetype i = 0; i < ordered.size(); ++i) {
                m_section.insertRow(m_leading + static_cast<int>(i), ordered[i]);
            }
        }
        for (Row* row : std::as_const(ordered)) {
            row->refresh();
        }
        m_ordered = ordered;
    }

    const QList<Row*>& rows() const { return m_ordered; }

private:
    FormSection& m_section;
    int m_leading;
    QHash<QString, Row*> m_rows;
    QList<Row*> m_ordered;
};
