// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

#include <chrono>

class QAction;
class QMenu;
class QSystemTrayIcon;
class StatusNotifierHostWatcher;

// The tray icon and its menu. A tray may come up after the program (autostart at login), and
// Qt decides once per process between a D-Bus (StatusNotifierItem) icon and an X11 one, so
// the icon is created only when a StatusNotifierItem host is there, or, on X11, after a short
// wait as an XEmbed icon, which Qt embeds whenever an X11 tray turns up.
class TrayIconHost : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds fallbackDelay{2000};

    explicit TrayIconHost(QObject* parent = nullptr);
    ~TrayIconHost() override;

    // Starts watching for a tray; the icon follows as soon as one is there.
    void start();

    // An icon exists and a tray shows it, as far as we can tell.
    bool isShownInTray() const;
    // The icon's place on screen; invalid when the tray does not tell.
    QRect iconGeometry() const;

    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* icon() const { return m_icon; }

signals:
    // A left click (activation) on the icon.
    void activated();
    void openPanelRequested();
    void preferencesRequested();
    void addFinderSelectionRequested();
    void openDataFolderRequested();
    void quitRequested();

    // The wait is over and no tray of either kind is there (yet).
    void noTrayFound();

private:
    void buildMenu();
    void createIcon();
    void onFallbackTimeout();
    static bool isWayland();

    QMenu* m_menu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
    StatusNotifierHostWatcher* m_watcher = nullptr;
    QTimer m_fallback;
    bool m_viaStatusNotifier = false;
};
