// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ItemListView.h"

#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemListModel.h"

#include <QEvent>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int stride = FileRowView::rowHeight + ItemListView::rowSpacing;
}

ItemListView::ItemListView(EphemoraStore& store, ItemListModel& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_store(store)
    , m_model(model)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(stride / 2);
    // A slim bar that leaves the rows their width.
    verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: palette(mid); border-radius: 3px;"
        " min-height: 24px; margin: 0 1px 0 1px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"_s);

    const auto relayout = [this] {
        updateScrollRange();
        layoutRows();
    };
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(&m_model, &QAbstractItemModel::modelReset, this, relayout);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, relayout);
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (bottomRight.row() >= m_first && topLeft.row() < m_first + m_shown) {
                    layoutRows();
                }
            });
    updateScrollRange();
}

void ItemListView::setNow(Timestamp now)
{
    m_now = now;
    for (int i = 0; i < m_shown; ++i) {
        m_pool[i]->setNow(now);
    }
}

FileRowView* ItemListView::rowView(int row) const
{
    if (row < m_first || row >= m_first + m_shown) {
        return nullptr;
    }
    return m_pool[row - m_first];
}

void ItemListView::updateScrollRange()
{
    const int rows = m_model.rowCount();
    const int content = rows == 0 ? 0 : 2 * verticalPadding + rows * stride - rowSpacing;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void ItemListView::layoutRows()
{
    const int rows = m_model.rowCount();
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int width = viewport()->width();

    int first = std::max(0, (offset - verticalPadding) / stride);
    int last = std::min(rows - 1, (offset + height - verticalPadding) / stride);
    const int shown = rows == 0 ? 0 : std::max(0, last - first + 1);
    if (rows == 0) {
        first = 0;
    }

    while (m_pool.size() < shown) {
        m_pool.append(new FileRowView(m_store, viewport()));
    }
    for (int i = 0; i < shown; ++i) {
        const int row = first + i;
        FileRowView* view = m_pool[i];
        view->setGeometry(0, verticalPadding + row * stride - offset, width,
                          FileRowView::rowHeight);
        view->setItem(m_model.item(row), m_now);
        view->show();
    }
    // Spare rows are kept for later, never deleted here: this may run inside one of their clicks.
    for (int i = shown; i < m_pool.size(); ++i) {
        m_pool[i]->hide();
    }
    m_first = first;
    m_shown = shown;
}

void ItemListView::scrollContentsBy(int, int)
{
    layoutRows();
}

bool ItemListView::viewportEvent(QEvent* event)
{
    // Only the viewport's size matters; the base class also hands this event to resizeEvent().
    if (event->type() == QEvent::Resize) {
        updateScrollRange();
        layoutRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}
