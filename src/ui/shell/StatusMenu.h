// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenu>

class EphemoraStore;

// The status menu: the tray icon's menu and, without "Open Ephemora", the menu of the panel's
// header. Titles are read once, when it is built: the menu keeps the language of the launch. The
// key equivalents are shown here and bound for every window by ApplicationShortcuts.
class StatusMenu : public QMenu {
    Q_OBJECT
public:
    enum class Place {
        Tray,  // every entry
        Panel, // the panel is open already: no "Open Ephemora"
    };

    explicit StatusMenu(Place place = Place::Tray, QWidget* parent = nullptr);

    // Adds "Pause countdowns", or "Resume countdowns" while they are paused, following the
    // store's settings; choosing it switches them over. The store must outlive the menu.
    QAction* followPause(EphemoraStore& store);

signals:
    void openPanelRequested();
    void preferencesRequested();
    void addFileManagerSelectionRequested();
    void openDataFolderRequested();
    // The panel, on its Recovery page.
    void recoveryRequested();
    void quitRequested();

private:
    QAction* m_beforeQuit = nullptr;
};
