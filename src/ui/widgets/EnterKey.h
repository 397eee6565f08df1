// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QKeyEvent>

namespace EnterKey {

// Qt's buttons take Space alone; ours take Enter as well, as a user of the keyboard expects.
// True when the key was Enter or Return and the button was clicked.
inline bool clicks(QAbstractButton* button, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier || !button->isEnabled()) {
        return false;
    }
    event->accept();
    button->click();
    return true;
}

} // namespace EnterKey
