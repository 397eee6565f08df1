// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPropertyAnimation;

// The launch card: a frameless rounded card in the middle of the screen that fades in, stays
// for a moment, fades out and removes itself. The face is the "EphemoraSplash" image where
// the program bundles one, else the logo over the title. Where the platform cannot make a
// window translucent (Wayland) it simply appears and goes, without a fade.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{500, 500};
    static constexpr int fadeInMs = 220;
    static constexpr int fadeOutMs = 280;
    static constexpr double launchDuration = 1.35;

    // Shows a new card (replacing one still on screen) and returns at once; the card starts
    // fading out `seconds` after this call.
    // prepare, when given, gives the desktop its hints before the card is mapped. fade says
    // whether to fade; by default where the platform supports it.
    static void showSplash(double seconds, const std::function<void(QWidget*)>& prepare = {},
                           std::optional<bool> fade = std::nullopt);
    // Whether windows of Qt's platform plugin of that name can be made translucent: others
    // log a warning at every step of a fade.
    static bool platformFades(const QString& platformName);
    // The card currently on screen, if any.
    static SplashWindow* current();

    bool hasSplashImage() const { return !m_splash.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SplashWindow();
    void fadeOut();
    void end();

    QPixmap m_splash;
    QPixmap m_logo;
    bool m_fades = true;
    static QPointer<SplashWindow> s_current;
};
