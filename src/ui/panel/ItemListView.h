// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"
#include "ui/panel/RowListView.h"

#include <QTimer>

class EphemoraStore;
class FileRowView;
class ItemList;

// The scrolling list of item rows (see RowListView for what the keyboard does there); Enter
// opens the current row's item.
class ItemListView : public RowListView {
    Q_OBJECT
public:
    // How long rows that were just added stay marked.
    static constexpr int markMs = 1600;

    ItemListView(EphemoraStore& store, ItemList& model, QWidget* parent = nullptr);

    // The time every row measures from; redraws the time left of the rows in sight.
    void setNow(Timestamp now);
    Timestamp now() const { return m_now; }

    // The row widget showing a model row, or nullptr when that row is out of sight.
    FileRowView* rowView(int row) const;

    // Rows added while the list is on screen are scrolled into sight and marked for a moment.
    bool isMarked(int row) const;

protected:
    int rowCount() const override;
    PanelRowView* createRow(QWidget* viewport) override;
    void bindRow(PanelRowView* view, int row) override;

private:
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);

    EphemoraStore& m_store;
    ItemList& m_model;
    Timestamp m_now{};
    // Model rows [m_markedFirst, m_markedLast] were just added.
    int m_markedFirst = -1;
    int m_markedLast = -1;
    QTimer m_markTimer;
};
