// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/style/Symbols.h"

#include <QList>
#include <QWidget>

class QMenu;
class RowIconButton;

// What every row of the panel's lists has: a rounded surface, an icon, a name over a line of
// detail, small buttons on the right and a context menu that holds every action of the row. The
// buttons show only under the pointer and while the keyboard is on the row, so that the name has
// the whole row otherwise. The lists recycle their rows while they scroll, so a row shows
// whatever it was last given.
class PanelRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 58;
    // How the detail line is coloured.
    enum class Tone { Secondary, Warning, Failure };

    // The row the list's keyboard focus is on. Only the current row's buttons are in the Tab
    // order; showFocus draws the focus ring around the row (the list itself has the focus).
    void setCurrent(bool current, bool showFocus);
    bool isCurrent() const { return m_current; }
    bool showsFocus() const { return m_current && m_showFocus; }

    // Briefly marks the row, as the list does with rows that were just added.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

    QString name() const { return m_name; }
    // What a screen reader says after the name: the detail line, unless a row says more.
    virtual QString statusText() const { return m_detail; }

    // Built for the row as it is now; the caller owns the menu.
    virtual QMenu* createContextMenu(QWidget* parent) = 0;
    // What Enter on the current row, or a double click on its text, does.
    virtual void activate() = 0;

    // The text's room: the whole row while the buttons are hidden, up to them while they show.
    QRect textRect() const;
    const QList<RowIconButton*>& buttons() const { return m_buttons; }
    // The detail line as it is drawn at the row's width of the moment.
    QString shownDetail() const;
    // Under the pointer, the keyboard's current row, or one of its buttons has the focus.
    bool showsButtons() const { return m_showsButtons; }

signals:
    // One of the row's buttons took the focus (Tab, Shift+Tab or a click).
    void buttonFocused();

protected:
    explicit PanelRowView(QWidget* parent = nullptr);

    // Adds the next button, from left to right.
    RowIconButton* addButton(Symbol symbol, bool danger);
    // The icon is the desktop's for this path; changes repaint what they touch.
    void setFace(const QString& iconPath, const QString& name, const QString& detail, Tone tone);
    // Only the detail line, repainted alone: the panel's clock does this for every row in sight.
    void setDetail(const QString& detail, Tone tone);
    // The detail line cut to width, at its end unless a row knows better.
    virtual QString fittedDetail(const QFontMetrics& metrics, int width) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtonsShown();

    struct TextLines {
        QRect name;
        QRect detail;
    };
    TextLines textLines() const;
    QRect detailLineRect() const;

    QList<RowIconButton*> m_buttons;
    QString m_iconPath;
    QString m_name;
    QString m_detail;
    Tone m_tone = Tone::Secondary;
    bool m_current = false;
    bool m_showFocus = false;
    bool m_marked = false;
    bool m_hovered = false;
    bool m_showsButtons = false;
};
