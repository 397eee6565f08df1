// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/SplashWindow.h"

#include "ui/style/AppImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

QPointer<SplashWindow> SplashWindow::s_current;

namespace {

const QColor cardColour = QColor::fromRgbF(0.02f, 0.03f, 0.08f);
const QColor glowColour(0, 255, 255);
constexpr int glowWidth = 10;
constexpr qreal cornerRadius = 36;
constexpr int logoSide = 180;
constexpr int titleGap = 14;

} // namespace

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(u"Ephemora"_s);
    setFixedSize(cardSize);

    const qreal ratio = devicePixelRatioF();
    if (const QString file = AppImages::path(u"EphemoraSplash"_s); !file.isEmpty()) {
        const QIcon splash(file);
        m_splash = splash.pixmap(cardSize, ratio);
    }
    if (const QIcon logo = AppImages::icon(u"EphemoraLogo"_s); !logo.isNull()) {
        m_logo = logo.pixmap(QSize(logoSide, logoSide), ratio);
    }
}

SplashWindow* SplashWindow::current()
{
    return s_current;
}

bool SplashWindow::platformFades(const QString& platformName)
{
    // The X server's compositor applies the opacity; Wayland has no such request.
    return platformName == u"xcb"_s;
}

void SplashWindow::showSplash(double seconds, const std::function<void(QWidget*)>& prepare,
                              std::optional<bool> fade)
{
    if (s_current) {
        s_current->close();
    }
    auto* splash = new SplashWindow;
    s_current = splash;
    splash->m_fades = fade.value_or(platformFades(QGuiApplication::platformName()));

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        splash->move(area.center() - splash->rect().center());
    }
    if (splash->m_fades) {
        splash->setWindowOpacity(0.0);
    }
    if (prepare) {
        prepare(splash);
    }
    splash->show();
    splash->raise();

    if (splash->m_fades) {
        auto* fadeIn = new QPropertyAnimation(splash, "windowOpacity", splash);
        fadeIn->setDuration(fadeInMs);
        fadeIn->setStartValue(0.0);
        fadeIn->setEndValue(1.0);
        fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QTimer::singleShot(std::chrono::milliseconds(qRound64(seconds * 1000)), splash,
                       &SplashWindow::end);
}

void SplashWindow::end()
{
    if (m_fades) {
        fadeOut();
    } else {
        close();
    }
}

void SplashWindow::fadeOut()
{
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(fadeOutMs);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());

    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, cardColour);
    // The glow, kept inside the window: a soft cyan rim along the card's edge.
    for (int step = 0; step < glowWidth; ++step) {
        QColor rim = glowColour;
        rim.setAlphaF(float(0.22 * (1.0 - qreal(step) / glowWidth)));
        painter.setPen(QPen(rim, 1.0));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = step + 0.5;
        painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                cornerRadius - inset);
    }

    if (!m_splash.isNull()) {
        painter.setClipPath(shape);
        // Fill the card keeping the aspect ratio; what overflows is cropped.
        const QSizeF size = QSizeF(m_splash.deviceIndependentSize())
                                .scaled(card.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), size);
        target.moveCenter(card.center());
        painter.drawPixmap(target, m_splash, m_splash.rect());
        return;
    }

    QFont title = font();
    title.setPixelSize(42);
    title.setBold(true);
    const QFontMetrics metrics(title);
    const qreal stackHeight = logoSide + titleGap + metrics.height();
    const qreal top = card.center().y() - stackHeight / 2;
    const QRectF logoRect(card.center().x() - logoSide / 2.0, top, logoSide, logoSide);
    if (!m_logo.isNull()) {
        painter.drawPixmap(logoRect, m_logo, m_logo.rect());
    }
    painter.setFont(title);
    painter.setPen(glowColour);
    painter.drawText(
        QRectF(card.left(), logoRect.bottom() + titleGap, card.width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignTop, u"Ephemora"_s);
}
