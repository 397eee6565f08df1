// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/DestructiveButton.h"

#include "ui/style/UiStyle.h"

#include <QPushButton>

QPushButton* makeDestructiveButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, UiStyle::red(palette));
    button->setPalette(palette);
    button->setAutoDefault(false);
    return button;
}
