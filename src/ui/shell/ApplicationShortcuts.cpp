// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/ApplicationShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>

ApplicationShortcuts::ApplicationShortcuts(QObject* parent)
    : QObject(parent)
{
}

void ApplicationShortcuts::install()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ApplicationShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses to widgets; the first receiver sees it, before any widget handles it.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return false;
    }
    const QKeySequence pressed(key->keyCombination());
    if (pressed == quit()) {
        emit quitRequested();
        return true;
    }
    if (pressed == preferences()) {
        emit preferencesRequested();
        return true;
    }
    return false;
}
