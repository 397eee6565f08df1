// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/StatusIconImage.h"

#include "ui/style/AppImages.h"
#include "ui/style/UiStyle.h"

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

QColor glyphColour(const QPalette& palette, const QByteArray& currentDesktop,
                   const Backdrop& backdrop)
{
    // The tray's colour, unless the bar it is seen on says otherwise (a panel given a dark
    // background under a light theme still tells the theme's dark text colour).
    if (backdrop.trayForeground &&
        (!backdrop.bar || UiStyle::contrast(*backdrop.trayForeground, *backdrop.bar) >= 3.0)) {
        return *backdrop.trayForeground;
    }
    if (backdrop.bar) {
        return UiStyle::contrast(nearWhite, *backdrop.bar) >=
                       UiStyle::contrast(nearBlack, *backdrop.bar)
                   ? nearWhite
                   : nearBlack;
    }
    // Their bars are dark whatever the applications' theme: GNOME's top bar, swaybar's default.
    const QList<QByteArray> desktops = currentDesktop.split(':');
    if (backdrop.sway || desktops.contains("GNOME") || desktops.contains("sway")) {
        return nearWhite;
    }
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? nearWhite : nearBlack;
}

std::optional<QColor> barColour(const QImage& picture)
{
    if (picture.width() < 3 || picture.height() < 3) {
        return std::nullopt;
    }
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> edge;
    for (int x = 0; x < image.width(); ++x) {
        edge.append(image.pixel(x, 0));
        edge.append(image.pixel(x, image.height() - 1));
    }
    for (int y = 1; y < image.height() - 1; ++y) {
        edge.append(image.pixel(0, y));
        edge.append(image.pixel(image.width() - 1, y));
    }
    // By brightness: a few pixels of glyph or of a neighbour's icon do not move the middle.
    std::sort(edge.begin(), edge.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor(edge.at(edge.size() / 2));
}

Backdrop sessionBackdrop()
{
    Backdrop backdrop;
    backdrop.sway = qEnvironmentVariableIsSet("SWAYSOCK");
    return backdrop;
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

QIcon forTray(bool byNameRecoloured, const Backdrop& backdrop)
{
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const bool sway = backdrop.sway || desktop.split(':').contains("sway");
    if (byNameRecoloured && !sway && QIcon::hasThemeIcon(themeName())) {
        return QIcon::fromTheme(themeName());
    }
    return drawn(glyphColour(QGuiApplication::palette(), desktop, backdrop));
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
