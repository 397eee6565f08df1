// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

// The launch card: a frameless rounded card in the middle of the screen that fades in, stays
// for a moment, fades out and removes itself. The face is the "EphemoraSplash" image where
// the program bundles one, else the logo over the title.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{500, 500};
    static constexpr int fadeInMs = 220;
    static constexpr int fadeOutMs = 280;
    static constexpr double launchDuration = 1.35;

    // Shows a new card (replacing one still on screen) and returns at once; the card starts
    // fading out `seconds` after this call.
    // prepare, when given, gives the desktop its hints before the card is mapped.
    static void showSplash(double seconds, const std::function<void(QWidget*)>& prepare = {});
    // The card currently on screen, if any.
    static SplashWindow* current();

    bool hasSplashImage() const { return !m_splash.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SplashWindow();
    void fadeOut();

    QPixmap m_splash;
    QPixmap m_logo;
    static QPointer<SplashWindow> s_current;
};
