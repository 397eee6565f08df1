// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

class EphemoraStore;
class FileRowView;
class ItemListModel;
class QMenu;

// The scrolling list of item rows. Only the rows in sight exist as widgets; they are reused as
// the list scrolls, so opening and redrawing cost the same with ten items or ten thousand.
//
// The keyboard reaches every row: the list takes the focus, the arrow keys (and Home, End, Page
// Up, Page Down) move the current row, Enter opens its item, the Menu key and Shift+F10 open its
// context menu, and Tab goes on to the current row's buttons.
class ItemListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 10;
    static constexpr int verticalPadding = 2;
    // How long rows that were just added stay marked.
    static constexpr int markMs = 1600;

    ItemListView(EphemoraStore& store, ItemListModel& model, QWidget* parent = nullptr);

    // The time every row measures from; redraws the time left of the rows in sight.
    void setNow(Timestamp now);
    Timestamp now() const { return m_now; }

    // The row widget showing a model row, or nullptr when that row is out of sight.
    FileRowView* rowView(int row) const;
    int firstVisibleRow() const { return m_first; }
    int visibleRowCount() const { return m_shown; }

    // The row the keyboard acts on; -1 when the list is empty.
    int currentRow() const { return m_current; }
    // Makes a row current and scrolls it into sight.
    void setCurrentRow(int row);
    void scrollToRow(int row);

    // The current row's context menu, opened at the row; nullptr without a current row.
    QMenu* openContextMenu();

    // Rows added while the list is on screen are scrolled into sight and marked for a moment.
    bool isMarked(int row) const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateScrollRange();
    void layoutRows();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void updateCurrentRowWidgets();
    int rowAt(int y) const;
    int rowsPerPage() const;

    EphemoraStore& m_store;
    ItemListModel& m_model;
    Timestamp m_now{};
    QList<FileRowView*> m_pool;
    int m_first = 0;
    int m_shown = 0;
    int m_current = -1;
    // The focus came from the keyboard: the current row shows it.
    bool m_keyboardFocus = false;
    // Model rows [m_markedFirst, m_markedLast] were just added.
    int m_markedFirst = -1;
    int m_markedLast = -1;
    QTimer m_markTimer;
};
