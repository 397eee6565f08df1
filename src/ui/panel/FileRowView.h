// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"

#include <QWidget>

#include <array>

class EphemoraStore;
class ItemTimeView;
class QMenu;
class RowIconButton;

// One row of the item list: icon, name, time left, four buttons and a context menu. Rows are
// recycled while the list scrolls, so a row shows whichever item it was last given.
class FileRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 58;
    enum Button { TimerButton, LockButton, RemoveButton, DeleteButton };

    explicit FileRowView(EphemoraStore& store, QWidget* parent = nullptr);

    void setItem(const EphemoraItem& item, Timestamp now);
    // Redraws the time left only when its text changes.
    void setNow(Timestamp now);
    const EphemoraItem& item() const { return m_item; }

    static qint64 minutesLeft(const EphemoraItem& item, Timestamp now);
    // While countdowns are paused the time stands still, and the row says so.
    static QString remainingText(const EphemoraItem& item, Timestamp now, bool paused = false);
    QString remainingText() const { return m_remaining; }
    // Why the file could not be disposed of, in the row's words; empty when it could.
    static QString failureText(const FsResult& failure);
    QString failureText() const { return m_failure; }
    // The reason alone, as the narrow line shows it after a warning sign.
    static QString failureReason(const FsResult& failure);

    // Built for the item as it is now; the caller owns the menu. It holds every action of the
    // row, the buttons' too, so that the keyboard reaches them all.
    QMenu* createContextMenu(QWidget* parent);
    ItemTimeView* showTimeEditor();

    // The row the list's keyboard focus is on. Only the current row's buttons are in the Tab
    // order; showFocus draws the focus ring around the row (the list itself has the focus).
    void setCurrent(bool current, bool showFocus);
    bool isCurrent() const { return m_current; }
    bool showsFocus() const { return m_current && m_showFocus; }

    // What a screen reader says after the name: the time left, or why the file could not go.
    QString statusText() const;

    // Briefly marks the row, as the list does with items that were just added.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

    RowIconButton* button(Button which) const { return m_buttons[which]; }
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TextLines {
        QRect name;
        QRect remaining;
    };
    TextLines textLines() const;
    // What a change of the time left repaints.
    QRect remainingLineRect() const;
    void updateButtons();
    bool paused() const;

    EphemoraStore& m_store;
    EphemoraItem m_item;
    Timestamp m_now{};
    QString m_remaining;
    QString m_failure;
    QString m_failureLine;
    bool m_current = false;
    bool m_showFocus = false;
    bool m_marked = false;
    std::array<RowIconButton*, 4> m_buttons{};
};
