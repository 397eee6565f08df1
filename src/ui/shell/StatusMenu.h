// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenu>

// The tray icon's menu. Titles are read once, when it is built: the menu keeps the language
// of the launch. The key equivalents are shown; the menu is never part of a focused window,
// so they are not bound.
class StatusMenu : public QMenu {
    Q_OBJECT
public:
    explicit StatusMenu(QWidget* parent = nullptr);

signals:
    void openPanelRequested();
    void preferencesRequested();
    void addFinderSelectionRequested();
    void openDataFolderRequested();
    void quitRequested();
};
