// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/StatusMenu.h"

#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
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
    m_beforeQuit = addSeparator();
    QAction* quit = addAction(Localized::quit(), this, &StatusMenu::quitRequested);
    quit->setShortcut(ApplicationShortcuts::quit());
    // Shown only: ApplicationShortcuts binds them for every window, the menus included.
    for (QAction* action : actions()) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}

QAction* StatusMenu::followPause(EphemoraStore& store)
{
    auto* pause = new QAction(this);
    pause->setShortcutContext(Qt::WidgetShortcut);
    insertAction(m_beforeQuit, pause);
    const auto refresh = [pause, &store] {
        pause->setText(store.settings().pauseAllCountdowns ? tr("Resume countdowns")
                                                           : tr("Pause countdowns"));
    };
    refresh();
    connect(&store, &EphemoraStore::settingsChanged, pause, refresh);
    connect(pause, &QAction::triggered, &store, [&store] {
        EphemoraSettings settings = store.settings();
        settings.pauseAllCountdowns = !settings.pauseAllCountdowns;
        store.settingsStore().update(settings);
    });
    return pause;
}
