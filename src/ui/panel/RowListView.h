// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractScrollArea>
#include <QList>

class PanelRowView;
class QMenu;

// A scrolling list of panel rows. Only the rows in sight exist as widgets; they are reused as
// the list scrolls, so opening and redrawing cost the same with ten rows or ten thousand.
//
// The keyboard reaches every row: the list takes the focus, the arrow keys (and Home, End, Page
// Up, Page Down) move the current row, Enter activates it, the Menu key and Shift+F10 open its
// context menu, and Tab goes on to the current row's buttons.
//
// A subclass says how many rows there are, makes the row widgets and gives each its content,
// and calls rowsInserted(), rowsRemoved() and relayout() as its rows change.
class RowListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 10;
    static constexpr int verticalPadding = 2;

    int firstVisibleRow() const { return m_first; }
    int visibleRowCount() const { return m_shown; }

    // The row the keyboard acts on; -1 when the list is empty.
    int currentRow() const { return m_current; }
    // Makes a row current and scrolls it into sight.
    void setCurrentRow(int row);
    void scrollToRow(int row);

    // The current row's context menu, opened at the row; nullptr without a current row.
    QMenu* openContextMenu();

protected:
    explicit RowListView(QWidget* parent = nullptr);

    virtual int rowCount() const = 0;
    virtual PanelRowView* createRow(QWidget* viewport) = 0;
    // Gives a row widget the content of a row; called for every row in sight at each layout.
    virtual void bindRow(PanelRowView* view, int row) = 0;

    // The widget showing a row, or nullptr when that row is out of sight.
    PanelRowView* rowWidget(int row) const;
    const QList<PanelRowView*>& shownRows() const { return m_pool; }

    // Rows [first, last] came or went: the current row follows its content and the scroll
    // range the count. The caller lays the rows out afterwards.
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    // Anything else changed (a reset, a row's content): lays out and binds the rows again.
    void relayout();
    // The rows were replaced: current is the row that now holds what the current row held.
    void resetRows(int current);
    void layoutRows();

    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateScrollRange();
    void updateCurrentRowWidgets();
    int rowAt(int y) const;
    int rowsPerPage() const;

    QList<PanelRowView*> m_pool;
    int m_first = 0;
    int m_shown = 0;
    int m_current = -1;
    // The focus came from the keyboard: the current row shows it.
    bool m_keyboardFocus = false;
};
