// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/preferences/PreferencesServices.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class EphemoraStore;
class EphemoraPanelView;
class PreferencesView;
class QWidget;

// Owns the two windows the user works in: the panel under the tray icon and the preferences
// window. Each is built on first use and kept for the life of the process.
class PanelController : public QObject {
    Q_OBJECT
public:
    // A click on the tray icon that itself closed the panel (by taking the focus from it) must
    // not open it again; toggles this soon after such a close are ignored.
    static constexpr qint64 reopenGuardMs = 300;

    enum class Presentation {
        Popup,  // frameless, hung from the tray icon, closes on focus loss unless kept open
        Window, // an ordinary window: no tray to hang from, or a compositor that places windows
    };

    // Milliseconds from an arbitrary start that never goes back.
    using MonotonicClock = std::function<qint64()>;
    // Gives the desktop its hints for a window without a taskbar entry of its own (the frameless
    // panel, the panel's dialogs) each time before the window is mapped.
    using WindowPreparer = std::function<void(QWidget* window)>;

    // services back the preferences' options that are not settings.
    PanelController(EphemoraStore& store, PreferencesServices services, QObject* parent = nullptr);
    ~PanelController() override;

    void setMonotonicClock(MonotonicClock clock) { m_monotonic = std::move(clock); }
    void setWindowPreparer(WindowPreparer preparer) { m_preparer = std::move(preparer); }
    // The windowing platform as QGuiApplication names it; a test can stand in another.
    void setPlatformName(const QString& name) { m_platformName = name; }
    // The preferences follow: they offer to keep only a popup open.
    void setPresentation(Presentation presentation);
    Presentation presentation() const { return m_presentation; }

    // iconGeometry is the tray icon's, invalid when the tray does not tell (the panel then goes
    // where the desktop's panel keeps its tray, else to the pointer); pointer is where the
    // pointer was at the click.
    void toggle(const QRect& iconGeometry, const QPoint& pointer);
    // Shows the panel; an open panel stays open and comes to the front.
    void show(const QRect& iconGeometry, const QPoint& pointer);
    // Whether an open panel must be hidden and shown again to come to the front. An X11 window
    // manager honours a raise and an activation; a Wayland compositor honours neither without
    // a token from the user's input, but gives the focus to a window it maps anew.
    static bool remapsToComeForward(const QString& platformName, bool shown, bool active,
                                    bool dialogOpen);
    void closePanel();
    void showPreferences();

    bool isPanelShown() const;
    QWidget* panelWindow() const { return m_panelWindow; }
    EphemoraPanelView* panelView() const { return m_panelView; }
    QWidget* preferencesWindow() const { return m_preferencesWindow; }
    // The settings' keepPanelOpen as read when the panel was last shown.
    bool isTransient() const { return m_transient; }

signals:
    // The panel's header menu asks for these; the application does them.
    void addFileManagerSelectionRequested();
    void openDataFolderRequested();
    void quitRequested();
    // The panel was closed by the user (its window's close button, Escape), not by a lost focus.
    void panelClosedByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensurePanel();
    void applyPresentation();
    void place(const QRect& iconGeometry, const QPoint& pointer);
    // Called after the panel lost the focus, once the new active window is known.
    void closeIfFocusLeft();
    bool ownsActiveWindow() const;
    bool hasOpenDialog() const;
    // Hidden and shown again at once, which closes nothing.
    void remap();
    qint64 now() const;

    EphemoraStore& m_store;
    PreferencesServices m_services;
    QPointer<QWidget> m_panelWindow;
    EphemoraPanelView* m_panelView = nullptr;
    QPointer<QWidget> m_preferencesWindow;
    QPointer<PreferencesView> m_preferencesView;
    Presentation m_presentation = Presentation::Popup;
    Presentation m_builtPresentation = Presentation::Popup;
    bool m_transient = true;
    bool m_windowPlaced = false;
    MonotonicClock m_monotonic;
    WindowPreparer m_preparer;
    QString m_platformName;
    // When focus loss last closed the panel; none yet.
    std::optional<qint64> m_autoClosedAt;
};
