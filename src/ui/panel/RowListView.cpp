// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/RowListView.h"

#include "ui/panel/PanelRowView.h"
#include "ui/style/UiStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int stride = PanelRowView::rowHeight + RowListView::rowSpacing;
}

RowListView::RowListView(QWidget* parent)
    : QAbstractScrollArea(parent)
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
}

PanelRowView* RowListView::rowWidget(int row) const
{
    if (row < m_first || row >= m_first + m_shown) {
        return nullptr;
    }
    return m_pool[row - m_first];
}

void RowListView::updateScrollRange()
{
    const int rows = rowCount();
    const int content = rows == 0 ? 0 : 2 * verticalPadding + rows * stride - rowSpacing;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void RowListView::relayout()
{
    m_current = std::min(m_current, rowCount() - 1);
    updateScrollRange();
    layoutRows();
}

void RowListView::resetRows(int current)
{
    m_current = rowCount() == 0 ? -1 : std::clamp(current, -1, rowCount() - 1);
    updateScrollRange();
    layoutRows();
}

void RowListView::layoutRows()
{
    const int rows = rowCount();
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int width = viewport()->width();

    int first = std::max(0, (offset - verticalPadding) / stride);
    const int last = std::min(rows - 1, (offset + height - verticalPadding) / stride);
    const int shown = rows == 0 ? 0 : std::max(0, last - first + 1);
    if (rows == 0) {
        first = 0;
    }

    // A widget that showed a row goes on showing it after a scroll, so that the focus on a
    // button of the current row stays where it is.
    const auto poolSize = static_cast<int>(m_pool.size());
    if (const int delta = first - m_first; delta != 0 && std::abs(delta) < poolSize) {
        std::rotate(m_pool.begin(), delta > 0 ? m_pool.begin() + delta : m_pool.end() + delta,
                    m_pool.end());
    }
    while (m_pool.size() < shown) {
        PanelRowView* view = createRow(viewport());
        // Tab and Shift+Tab may land on the buttons of a row cut by the edge.
        connect(view, &PanelRowView::buttonFocused, this, [this, view] {
            const auto index = static_cast<int>(m_pool.indexOf(view));
            if (index >= 0 && index < m_shown) {
                scrollToRow(m_first + index);
            }
        });
        m_pool.append(view);
    }
    for (int i = 0; i < shown; ++i) {
        const int row = first + i;
        PanelRowView* view = m_pool[i];
        view->setGeometry(0, verticalPadding + row * stride - offset, width,
                          PanelRowView::rowHeight);
        bindRow(view, row);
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

void RowListView::rowsInserted(int first, int last)
{
    if (m_current >= first) {
        m_current += last - first + 1;
    }
    updateScrollRange();
}

void RowListView::rowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    if (m_current > last) {
        m_current -= count;
    } else if (m_current >= first) {
        // The next row takes the place of the one that went.
        m_current = std::min(first, rowCount() - 1);
    }
    updateScrollRange();
}

void RowListView::updateCurrentRowWidgets()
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

void RowListView::setCurrentRow(int row)
{
    const int rows = rowCount();
    row = rows == 0 ? -1 : std::clamp(row, 0, rows - 1);
    const bool changed = row != m_current;
    m_current = row;
    if (row >= 0) {
        scrollToRow(row);
    }
    layoutRows();
    if (changed && hasFocus()) {
        if (PanelRowView* view = rowWidget(row)) {
            QAccessibleEvent focus(view, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void RowListView::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const int top = verticalPadding + row * stride;
    const int bottom = top + PanelRowView::rowHeight;
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (top < bar->value()) {
        bar->setValue(top - verticalPadding);
    } else if (bottom > bar->value() + height) {
        bar->setValue(bottom + verticalPadding - height);
    }
}

int RowListView::rowAt(int y) const
{
    const int content = y + verticalScrollBar()->value() - verticalPadding;
    if (content < 0) {
        return -1;
    }
    const int row = content / stride;
    if (row >= rowCount() || content % stride >= PanelRowView::rowHeight) {
        return -1;
    }
    return row;
}

int RowListView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / stride);
}

QMenu* RowListView::openContextMenu()
{
    PanelRowView* view = rowWidget(m_current);
    if (!view) {
        return nullptr;
    }
    QMenu* menu = view->createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->mapToGlobal(QPoint(view->textRect().left(), view->height() / 2)));
    return menu;
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    const int rows = rowCount();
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
        if (PanelRowView* view = rowWidget(m_current)) {
            view->activate();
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

void RowListView::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        m_keyboardFocus = true;
    } else if (reason == Qt::MouseFocusReason) {
        m_keyboardFocus = false;
    }
    if (m_current < 0 && rowCount() > 0) {
        m_current = std::min(m_first, rowCount() - 1);
    }
    QAbstractScrollArea::focusInEvent(event);
    // Come by the keyboard, the focus is seen: the current row may have been scrolled away.
    if (m_keyboardFocus && reason != Qt::MouseFocusReason) {
        scrollToRow(m_current);
    }
    layoutRows();
}

void RowListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateCurrentRowWidgets();
}

void RowListView::mousePressEvent(QMouseEvent* event)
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

void RowListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The rows answer the mouse themselves; this is the keyboard's.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openContextMenu();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(event);
}

void RowListView::scrollContentsBy(int, int)
{
    layoutRows();
}

bool RowListView::viewportEvent(QEvent* event)
{
    // Only the viewport's size matters; the base class also hands this event to resizeEvent().
    if (event->type() == QEvent::Resize) {
        updateScrollRange();
        layoutRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}
