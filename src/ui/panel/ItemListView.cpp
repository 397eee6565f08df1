// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ItemListView.h"

#include "core/engine/EphemoraStore.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemListModel.h"
#include "ui/style/UiStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <optional>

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

    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Items on a countdown"));
    m_markTimer.setSingleShot(true);
    m_markTimer.setInterval(markMs);
    connect(&m_markTimer, &QTimer::timeout, this, [this] {
        m_markedFirst = m_markedLast = -1;
        layoutRows();
    });

    const auto relayout = [this] {
        m_current = std::min(m_current, m_model.rowCount() - 1);
        updateScrollRange();
        layoutRows();
    };
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onRowsRemoved(first, last); });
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
        view->setMarked(isMarked(row));
        view->show();
    }
    // Spare rows are kept for later, never deleted here: this may run inside one of their clicks.
    for (int i = shown; i < m_pool.size(); ++i) {
        m_pool[i]->hide();
    }
    m_first = first;
    m_shown = shown;
    updateCurrentRowWidgets();
}

void ItemListView::onRowsInserted(int first, int last)
{
    if (m_current >= first) {
        m_current += last - first + 1;
    }
    updateScrollRange();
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
    const int count = last - first + 1;
    if (m_current > last) {
        m_current -= count;
    } else if (m_current >= first) {
        // The next row takes the place of the one that went.
        m_current = std::min(first, m_model.rowCount() - 1);
    }
    if (m_markedFirst >= 0) {
        m_markedFirst = m_markedLast = -1;
    }
    updateScrollRange();
    layoutRows();
}

bool ItemListView::isMarked(int row) const
{
    return m_markedFirst >= 0 && row >= m_markedFirst && row <= m_markedLast;
}

void ItemListView::updateCurrentRowWidgets()
{
    // A button of a row that is no longer current (recycled while scrolling, or the current row
    // moved) gives the focus back to the list first.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != this) {
        for (int i = 0; i < m_pool.size(); ++i) {
            const bool current = i < m_shown && m_first + i == m_current;
            if (!current && m_pool[i]->isAncestorOf(focused)) {
                setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    const bool showFocus = hasFocus() && (m_keyboardFocus || UiStyle::showsFocus(this));
    for (int i = 0; i < m_pool.size(); ++i) {
        m_pool[i]->setCurrent(i < m_shown && m_first + i == m_current, showFocus);
    }
}

void ItemListView::setCurrentRow(int row)
{
    const int rows = m_model.rowCount();
    row = rows == 0 ? -1 : std::clamp(row, 0, rows - 1);
    const bool changed = row != m_current;
    m_current = row;
    if (row >= 0) {
        scrollToRow(row);
    }
    layoutRows();
    if (changed && hasFocus()) {
        if (FileRowView* view = rowView(row)) {
            QAccessibleEvent focus(view, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void ItemListView::scrollToRow(int row)
{
    if (row < 0 || row >= m_model.rowCount()) {
        return;
    }
    const int top = verticalPadding + row * stride;
    const int bottom = top + FileRowView::rowHeight;
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (top < bar->value()) {
        bar->setValue(top - verticalPadding);
    } else if (bottom > bar->value() + height) {
        bar->setValue(bottom + verticalPadding - height);
    }
}

int ItemListView::rowAt(int y) const
{
    const int content = y + verticalScrollBar()->value() - verticalPadding;
    if (content < 0) {
        return -1;
    }
    const int row = content / stride;
    if (row >= m_model.rowCount() || content % stride >= FileRowView::rowHeight) {
        return -1;
    }
    return row;
}

int ItemListView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / stride);
}

QMenu* ItemListView::openContextMenu()
{
    FileRowView* view = rowView(m_current);
    if (!view) {
        return nullptr;
    }
    QMenu* menu = view->createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->mapToGlobal(QPoint(view->textRect().left(), view->height() / 2)));
    return menu;
}

void ItemListView::keyPressEvent(QKeyEvent* event)
{
    const int rows = m_model.rowCount();
    const int current = std::max(m_current, 0);
    std::optional<int> target;
    switch (event->key()) {
    case Qt::Key_Up:
        target = m_current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
        target = m_current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        target = current - rowsPerPage();
        break;
    case Qt::Key_PageDown:
        target = current + rowsPerPage();
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0) {
            m_store.open(m_model.item(m_current));
            return;
        }
        break;
    case Qt::Key_Menu:
        if (openContextMenu()) {
            return;
        }
        break;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier && openContextMenu()) {
            return;
        }
        break;
    default:
        break;
    }
    if (!target || rows == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    m_keyboardFocus = true;
    setCurrentRow(*target);
}

void ItemListView::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        m_keyboardFocus = true;
    } else if (reason == Qt::MouseFocusReason) {
        m_keyboardFocus = false;
    }
    if (m_current < 0 && m_model.rowCount() > 0) {
        m_current = std::min(m_first, m_model.rowCount() - 1);
    }
    QAbstractScrollArea::focusInEvent(event);
    layoutRows();
}

void ItemListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateCurrentRowWidgets();
}

void ItemListView::mousePressEvent(QMouseEvent* event)
{
    // A press on a row (not on one of its buttons) makes it current.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0) {
        m_keyboardFocus = false;
        m_current = row;
        setFocus(Qt::MouseFocusReason);
        layoutRows();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ItemListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The rows answer the mouse themselves; this is the keyboard's.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openContextMenu();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(event);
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
