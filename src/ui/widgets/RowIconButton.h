// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/style/Symbols.h"

#include <QAbstractButton>
#include <QVariantAnimation>

// The small square button of an item row: a tinted rounded square that brightens on hover.
class RowIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 30;

    RowIconButton(Symbol symbol, bool danger, QWidget* parent = nullptr);

    Symbol symbol() const { return m_symbol; }
    void setSymbol(Symbol symbol);

    QSize sizeHint() const override { return {side, side}; }

    // A concealed button keeps its place and its place in the Tab order but draws nothing: the
    // row shows its buttons only under the pointer or the keyboard's focus.
    void setConcealed(bool concealed);
    bool isConcealed() const { return m_concealed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovering(bool hovering);

    Symbol m_symbol;
    bool m_danger;
    bool m_hovering = false;
    bool m_concealed = false;
    // 0 away, 1 hovering; eased between the two.
    qreal m_hoverProgress = 0;
    QVariantAnimation m_hoverAnimation;
};
