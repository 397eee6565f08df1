// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/StatusMenu.h"

#include "core/text/Localized.h"

#include <QAction>

StatusMenu::StatusMenu(QWidget* parent)
    : QMenu(parent)
{
    addAction(Localized::openEphemora(), this, &StatusMenu::openPanelRequested);
    QAction* preferences =
        addAction(Localized::preferences(), this, &StatusMenu::preferencesRequested);
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addSeparator();
    addAction(Localized::addFinderSelection(), this, &StatusMenu::addFinderSelectionRequested);
    addAction(Localized::openDataFolder(), this, &StatusMenu::openDataFolderRequested);
    addSeparator();
    QAction* quit = addAction(Localized::quit(), this, &StatusMenu::quitRequested);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction* action : actions()) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}
