// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/StatusIconImage.h"

#include "ui/style/AppImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace StatusIconImage {

namespace {

// Breeze's and Adwaita's symbolic icon colours, for light and for dark panels.
const QColor nearBlack(0x23, 0x26, 0x29);
const QColor nearWhite(0xee, 0xee, 0xec);

} // namespace

QString themeName()
{
    return QStringLiteral(EPHEMORA_APP_ID) + u"-symbolic"_s;
}

QColor glyphColour(const QPalette& palette, const QByteArray& currentDesktop)
{
    // Their bars are dark whatever the applications' theme: GNOME's top bar, swaybar's default.
    const QList<QByteArray> desktops = currentDesktop.split(':');
    if (desktops.contains("GNOME") || desktops.contains("sway")) {
        return nearWhite;
    }
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? nearWhite : nearBlack;
}

QIcon drawn(const QColor& colour)
{
    const QIcon artwork = AppImages::icon(u"StatusIcon"_s);
    if (artwork.isNull()) {
        return {};
    }
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = artwork.pixmap(QSize(side, side));
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon forTray(bool byNameRecoloured)
{
    if (byNameRecoloured && QIcon::hasThemeIcon(themeName())) {
        return QIcon::fromTheme(themeName());
    }
    return drawn(glyphColour(QGuiApplication::palette(), qgetenv("XDG_CURRENT_DESKTOP")));
}

QColor failureMarkColour()
{
    return {0xe0, 0x1b, 0x24};
}

QIcon withFailureMark(const QIcon& icon)
{
    QIcon marked;
    for (const QSize& size : icon.availableSizes()) {
        QPixmap pixmap = icon.pixmap(size);
        const qreal side = std::min(size.width(), size.height());
        const qreal diameter = std::max<qreal>(6, side * 0.5);
        const QRectF dot(size.width() - diameter, size.height() - diameter, diameter, diameter);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A clear ring first, so that the dot stands apart from the glyph under it.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        const qreal ring = std::max<qreal>(1, side / 16);
        painter.setBrush(Qt::black);
        painter.drawEllipse(dot.adjusted(-ring, -ring, ring, ring));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(failureMarkColour());
        painter.drawEllipse(dot);
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

} // namespace StatusIconImage
