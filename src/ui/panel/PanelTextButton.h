// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>

// A small word button of the panel, such as Restore All or Undo: text in the accent colour (red
// for one that deletes) on a soft rounded surface, without button chrome.
class PanelTextButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelTextButton(bool danger = false, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_danger;
    bool m_hovering = false;
};
