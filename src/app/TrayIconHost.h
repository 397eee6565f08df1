// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/style/StatusIconImage.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class StatusNotifierHostWatcher;
class StatusNotifierItem;

// The tray icon and its menu, whatever the order in which the program and the panel start.
//
// Qt decides once per process, when the first QSystemTrayIcon is made, between a D-Bus
// (StatusNotifierItem) icon and an X11 (XEmbed) one. So Qt's icon is made only when a tray is
// there to decide on: at once when a StatusNotifierItem host or an X11 tray is already up, as
// soon as a host registers, or, on X11, after a short wait as an XEmbed icon, which Qt embeds
// whenever an X11 tray turns up. A StatusNotifierItem host that comes after that wait (a panel
// that speaks only that protocol, a slow login) gets a StatusNotifierItem of our own instead,
// since Qt would stay with the X11 tray.
class TrayIconHost : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds fallbackDelay{2000};
    // How long a StatusNotifierItem host may take to list the icon (GNOME's extension lists it
    // only once the shell has finished starting).
    static constexpr std::chrono::milliseconds listingDelay{15000};
    // How long after the icon is made, and how often, the bar behind an X11 icon is looked at
    // (the tray embeds the icon in its own time: a panel started after the program may take
    // many seconds).
    static constexpr std::chrono::milliseconds barLookDelay{1000};
    static constexpr int maxBarLooks = 30;

    explicit TrayIconHost(QObject* parent = nullptr);
    ~TrayIconHost() override;

    // Before start(); for tests.
    void setFallbackDelay(std::chrono::milliseconds delay) { m_fallback.setInterval(delay); }
    void setListingDelay(std::chrono::milliseconds delay) { m_listing.setInterval(delay); }

    // Starts watching for a tray; the icon follows as soon as one is there.
    void start();

    // An icon exists and a tray shows it, as far as we can tell: an X11 tray is up, or a
    // StatusNotifierItem watcher lists the icon (a host may refuse one).
    bool isShownInTray() const;
    // A tray has shown the icon at some time since the start.
    bool wasShownInTray() const;
    // The icon's place on screen: as the tray tells it, else around the point of the last click
    // on the icon or its menu (a StatusNotifierItem host gives no geometry), so that a panel
    // opened by the hot key still comes up under the icon; invalid before that.
    QRect iconGeometry() const;
    // A click on the icon at this point of the screen.
    void noteClickAt(const QPoint& point);

    // What the icon says under the pointer, under "Ephemora".
    void setToolTip(const QString& text);
    QString toolTip() const { return m_toolTip; }
    // Some item's file could not be removed: the icon carries a mark until none is left.
    void setFailing(bool failing);
    bool isFailing() const { return m_failing; }

    QMenu* menu() const { return m_menu; }
    // Qt's icon, or our own StatusNotifierItem; at most one of them exists.
    QSystemTrayIcon* icon() const { return m_icon; }
    StatusNotifierItem* ownItem() const { return m_ownItem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A left click (activation) on the icon.
    void activated();
    void openPanelRequested();
    void preferencesRequested();
    void addFileManagerSelectionRequested();
    void openDataFolderRequested();
    void recoveryRequested();
    void quitRequested();

    // The wait is over and no tray of either kind is there (yet), or the host that came has not
    // listed the icon within its wait.
    void noTrayFound();

private:
    void buildMenu();
    // Draws the icon again, for the palette of the moment.
    void refreshIcon();
    // Reads the bar's colour behind an X11 icon and draws the icon to stand out from it.
    void lookAtTheBar();
    void createIcon();
    void createOwnItem();
    void onHostRegisteredChanged(bool registered);
    void onFallbackTimeout();
    void onListingTimeout();
    bool x11TrayIsUp() const;
    static bool isWayland();

    QMenu* m_menu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
    StatusNotifierItem* m_ownItem = nullptr;
    StatusNotifierHostWatcher* m_watcher = nullptr;
    QTimer m_fallback;
    QTimer m_listing;
    QTimer m_barLook;
    int m_barLooks = 0;
    StatusIconImage::Backdrop m_backdrop = StatusIconImage::sessionBackdrop();
    QString m_toolTip;
    // Qt's icon was made while a StatusNotifierItem host was registered.
    bool m_viaStatusNotifier = false;
    bool m_failing = false;
    mutable bool m_wasShown = false;
    std::optional<QPoint> m_lastClick;
};
