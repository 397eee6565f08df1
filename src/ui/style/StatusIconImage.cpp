// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/StatusIconImage.h"

#include "ui/style/AppImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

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

} // namespace StatusIconImage
