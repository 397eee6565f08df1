// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/storage/AppPaths.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

class ApplicationShortcuts;
class AutostartEntry;
class CleanupService;
class ThreadedDiskWork;
class EphemoraStore;
class FileManagerActions;
class FocusedSelectionRead;
class FreedesktopTrash;
class HotKeyManager;
class NotificationService;
class PanelController;
class PortalColorScheme;
class QtDesktopServices;
class TemporaryJournal;
class SettingsStore;
class SingleInstance;
class TerminationSignals;
class TrayIconHost;
class QWidget;
class WidgetThemeApplier;

// Builds every long-lived service in launch order, owns them for the life of the process, and
// routes the outside events (tray clicks, menu commands, files opened with the program,
// clicks on warnings) to them. Quit, the termination signals and the end of the session all
// end in terminate().
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // A login gives a slow tray more time before the panel opens as a window.
    static constexpr std::chrono::seconds loginTrayWait{30};
    // How long a window shown for the clipboard may take to get the focus it asked for.
    static constexpr std::chrono::milliseconds activationGrace{1500};

    // journal: the data folder lock's (see DataFolderLock::journal()), which must outlive the
    // delegate. startedAtLogin: by the autostart entry.
    AppDelegate(AppPaths paths, TemporaryJournal* journal, bool startedAtLogin = false,
                QObject* parent = nullptr);
    ~AppDelegate() override;

    void launch();

    // Files opened with the program; held until the store exists.
    // Returns what was refused as the program's own data (none while the store is not there
    // yet: the start says so itself).
    QStringList openPaths(const QStringList& paths);
    // A later launch without paths: bring up the panel.
    void activate();

    // Stops the tick, releases the hot key and writes the lists and any settings change still
    // waiting for its save. Runs once; later calls do nothing.
    void terminate();
    // Writes what is pending without stopping anything (the session may yet go on).
    void saveEverythingNow();

    void togglePanel();
    void openPanel();
    void openPreferences();
    void addFileManagerSelection();
    // Adds what the selection gave, or says in the panel that it gave nothing.
    void addSelection(const QStringList& paths);
    // Under the panel's drop zone; a lasting one stays until the next.
    void showPanelNotice(const QString& text, bool lasting = false);
    void openDataFolder();
    // The panel on its Recovery page.
    void openRecovery();
    void quit();

    EphemoraStore* store() const { return m_store.get(); }

private:
    // The launch, step by step in this order: each step uses what the ones before it made.
    void handleTerminationSignals();
    void followDesktopLook();
    void makeDesktopServices();
    void makeStore();
    void makeCleanupService();
    void makePanel();
    void installApplicationShortcuts();
    void routeWarningClicks();
    void setupStatusItem();
    void followSession();

    void updateToolTip();
    void choosePresentation();
    // No tray shows an icon: the panel as a window, once.
    void openWithoutTray();
    void onPanelClosedByUser();
    QPoint pointer() const;
    static void keepOutOfTaskbar(QWidget* window);

    AppPaths m_paths;
    TemporaryJournal* m_journal;
    std::unique_ptr<WidgetThemeApplier> m_theme;
    std::unique_ptr<PortalColorScheme> m_colorScheme;
    std::unique_ptr<FreedesktopTrash> m_trash;
    std::unique_ptr<QtDesktopServices> m_desktop;
    std::unique_ptr<AutostartEntry> m_startAtLogin;
    std::unique_ptr<FileManagerActions> m_fileManagerActions;
    // Before the two stores, which use it, so that it goes after them.
    std::unique_ptr<ThreadedDiskWork> m_diskWork;
    // The store holds it; we keep it too, to write a pending settings change at the end.
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<EphemoraStore> m_store;
    std::unique_ptr<NotificationService> m_notificationService;
    std::unique_ptr<CleanupService> m_cleanupService;
    std::unique_ptr<PanelController> m_panelController;
    std::unique_ptr<HotKeyManager> m_hotKeyManager;
    // Where the clipboard waits for the focus (Wayland); made on first use.
    std::unique_ptr<FocusedSelectionRead> m_focusedRead;
    std::unique_ptr<TrayIconHost> m_tray;
    std::unique_ptr<ApplicationShortcuts> m_shortcuts;
    std::unique_ptr<TerminationSignals> m_signals;

    QStringList m_heldPaths;
    bool m_terminated = false;
    bool m_startedAtLogin = false;
    // No tray at the first look: the first launch shows the panel as a window.
    bool m_openedWithoutTray = false;
    // Said once: closing the window leaves the program running in the background.
    bool m_backgroundNoticeGiven = false;
    QTimer m_loginTrayWait;
    QTimer m_toolTipUpdate;
};
