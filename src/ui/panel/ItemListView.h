// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QAbstractScrollArea>
#include <QList>

class EphemoraStore;
class FileRowView;
class ItemListModel;

// The scrolling list of item rows. Only the rows in sight exist as widgets; they are reused as
// the list scrolls, so opening and redrawing cost the same with ten items or ten thousand.
class ItemListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 10;
    static constexpr int verticalPadding = 2;

    ItemListView(EphemoraStore& store, ItemListModel& model, QWidget* parent = nullptr);

    // The time every row measures from; redraws the time left of the rows in sight.
    void setNow(Timestamp now);
    Timestamp now() const { return m_now; }

    // The row widget showing a model row, or nullptr when that row is out of sight.
    FileRowView* rowView(int row) const;
    int firstVisibleRow() const { return m_first; }
    int visibleRowCount() const { return m_shown; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRange();
    void layoutRows();

    EphemoraStore& m_store;
    ItemListModel& m_model;
    Timestamp m_now{};
    QList<FileRowView*> m_pool;
    int m_first = 0;
    int m_shown = 0;
};
