// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/style/Symbols.h"

#include <QAbstractButton>

// A button of the panel's header, such as the gear: a symbol on a soft rounded square without
// button chrome.
class HeaderButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HeaderButton(Symbol symbol, QWidget* parent = nullptr);

    Symbol symbol() const { return m_symbol; }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Symbol m_symbol;
    bool m_hovering = false;
};
