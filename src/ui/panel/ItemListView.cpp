// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ItemListView.h"

#include "core/engine/EphemoraStore.h"
#include "ui/panel/FileRowView.h"

ItemListView::ItemListView(EphemoraStore& store, ItemList& model, QWidget* parent)
    : RowListView(parent)
    , m_store(store)
    , m_model(model)
{
    setAccessibleName(tr("Items on a countdown"));
    m_markTimer.setSingleShot(true);
    m_markTimer.setInterval(markMs);
    connect(&m_markTimer, &QTimer::timeout, this, [this] {
        m_markedFirst = m_markedLast = -1;
        layoutRows();
    });

    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onRowsRemoved(first, last); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ItemListView::relayout);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &ItemListView::relayout);
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (bottomRight.row() >= firstVisibleRow() &&
                    topLeft.row() < firstVisibleRow() + visibleRowCount()) {
                    layoutRows();
                }
            });
    relayout();
}

int ItemListView::rowCount() const
{
    return m_model.rowCount();
}

PanelRowView* ItemListView::createRow(QWidget* viewport)
{
    return new FileRowView(m_store, viewport);
}

void ItemListView::bindRow(PanelRowView* view, int row)
{
    auto* file = static_cast<FileRowView*>(view);
    file->setItem(m_model.at(row), m_now);
    file->setMarked(isMarked(row));
}

void ItemListView::setNow(Timestamp now)
{
    m_now = now;
    for (int i = 0; i < visibleRowCount(); ++i) {
        static_cast<FileRowView*>(shownRows()[i])->setNow(now);
    }
}

FileRowView* ItemListView::rowView(int row) const
{
    return static_cast<FileRowView*>(rowWidget(row));
}

void ItemListView::onRowsInserted(int first, int last)
{
    rowsInserted(first, last);
    // The panel is on screen (the list itself may still be hidden behind the empty text).
    if (window()->isVisible()) {
        // Whichever way they came (a drop, the hot key, the command line), new rows are shown.
        m_markedFirst = first;
        m_markedLast = last;
        m_markTimer.start();
        scrollToRow(last);
    }
    layoutRows();
}

void ItemListView::onRowsRemoved(int first, int last)
{
    rowsRemoved(first, last);
    if (m_markedFirst >= 0) {
        m_markedFirst = m_markedLast = -1;
    }
    layoutRows();
}

bool ItemListView::isMarked(int row) const
{
    return m_markedFirst >= 0 && row >= m_markedFirst && row <= m_markedLast;
}
