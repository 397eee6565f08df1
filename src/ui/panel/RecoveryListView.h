// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraRecoveryItem.h"
#include "ui/panel/RecoveryRowView.h"
#include "ui/panel/RowListView.h"

#include <QHash>
#include <QList>
#include <QUuid>

class EphemoraStore;

// The Recovery records, newest first, as rows (see RowListView for the keyboard); Enter restores
// the current one. What the rows and the view's header ask for goes to the store from here, which
// remembers what was last asked of each record, so that a failure says what failed.
class RecoveryListView : public RowListView {
    Q_OBJECT
public:
    explicit RecoveryListView(EphemoraStore& store, QWidget* parent = nullptr);

    // The time the purge times are measured from.
    void setNow(Timestamp now);

    int count() const { return static_cast<int>(m_records.size()); }
    // Newest first: the order of the rows.
    const QList<EphemoraRecoveryItem>& records() const { return m_records; }
    // The row widget showing a row, or nullptr when that row is out of sight.
    RecoveryRowView* rowView(int row) const;

    void restore(const QUuid& id, bool keepCounting);
    void deleteForGood(const QUuid& id);
    void restoreAll();
    void deleteAll();

signals:
    // The number of records changed.
    void countChanged(int count);
    // The user asked for restores (one, or all): what follows is theirs.
    void restoresRequested();
    // A record asked for here is back: from originalPath, now at placedAt (beside it, under
    // another name, when its place was taken).
    void restored(const QString& originalPath, const QString& placedAt);

protected:
    int rowCount() const override { return count(); }
    PanelRowView* createRow(QWidget* viewport) override;
    void bindRow(PanelRowView* view, int row) override;

private:
    void reload();

    EphemoraStore& m_store;
    Timestamp m_now{};
    QList<EphemoraRecoveryItem> m_records;
    QHash<QUuid, RecoveryRowView::Attempt> m_attempts;
    // The original paths of the records whose restore is on its way, by id.
    QHash<QUuid, QString> m_restoring;
};
