// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>

#include <optional>

// The tray icon: a symbolic hourglass with the contrast of the desktop's own panel icons. Where
// the icon theme has ours and the tray draws icons by name (a StatusNotifierItem host), the
// desktop recolours it for its panel; elsewhere the program draws it in the colour the panel's
// own symbolic icons most likely have.
namespace StatusIconImage {

// The installed symbolic icon's name in the icon theme.
QString themeName();

// What is known of the bar the icon sits on.
struct Backdrop {
    // The colour the tray draws its own icons in, where it tells it.
    std::optional<QColor> trayForeground;
    // The bar's colour behind the icon, as seen on screen.
    std::optional<QColor> bar;
    // Running under sway (SWAYSOCK is set) or swaybar runs the tray: it draws icons by name as
    // they are.
    bool sway = false;
};

// The tray's own colour where it tells it and it stands out from the bar seen (3:1); else light
// or dark, whichever stands out more from the bar seen behind the icon; else light on GNOME's
// top bar (dark in every theme), on swaybar (black unless configured) and under a dark palette,
// and near-black elsewhere.
// currentDesktop is XDG_CURRENT_DESKTOP.
QColor glyphColour(const QPalette& palette, const QByteArray& currentDesktop,
                   const Backdrop& backdrop = {});

// The bar's colour in a picture of the screen where the icon is: the middle value of the
// picture's edge, where the glyph hardly reaches.
std::optional<QColor> barColour(const QImage& picture);

// What is known of this session's bar without looking at the screen.
Backdrop sessionBackdrop();

// The bundled "StatusIcon" drawing in one colour, at the sizes trays ask for; null without
// the artwork.
QIcon drawn(const QColor& colour);

// What the tray shows. byNameRecoloured: the tray draws theme icons by name, recoloured
// (swaybar never recolours: it gets the drawing).
QIcon forTray(bool byNameRecoloured, const Backdrop& backdrop = sessionBackdrop());

// The colour of the mark that says a file could not be removed: red, which reads on light and
// dark panels alike.
QColor failureMarkColour();
// The icon with that mark, a dot in its lower right corner, cut clear of the glyph; drawn at
// every size the icon has, never by name (a tray recolours a theme icon, and the mark with it).
QIcon withFailureMark(const QIcon& icon);

} // namespace StatusIconImage
