// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/StatusMenu.h"

#include "core/text/Localized.h"
#include "ui/shell/ApplicationShortcuts.h"

#include <QAction>

StatusMenu::StatusMenu(Place place, QWidget* parent)
    : QMenu(parent)
{
    if (place == Place::Tray) {
        addAction(Localized::openEphemora(), this, &StatusMenu::openPanelRequested);
    }
    QAction* preferences =
        addAction(Localized::preferences(), this, &StatusMenu::preferencesRequested);
    preferences->setShortcut(ApplicationShortcuts::preferences());
    addSeparator();
    addAction(Localized::addFileManagerSelection(), this,
              &StatusMenu::addFileManagerSelectionRequested);
    addAction(Localized::openDataFolder(), this, &StatusMenu::openDataFolderRequested);
    // What expired and can still be restored, beside the folder that holds it.
    addAction(tr("Recovery…"), this, &StatusMenu::recoveryRequested);
    addSeparator();
    QAction* quit = addAction(Localized::quit(), this, &StatusMenu::quitRequested);
    quit->setShortcut(ApplicationShortcuts::quit());
    // Shown only: ApplicationShortcuts binds them for every window, the menus included.
    for (QAction* action : actions()) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}
