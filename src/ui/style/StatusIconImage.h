// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPalette>

// The tray icon: a symbolic hourglass with the contrast of the desktop's own panel icons. Where
// the icon theme has ours and the tray draws icons by name (a StatusNotifierItem host), the
// desktop recolours it for its panel; elsewhere the program draws it in the colour the panel's
// own symbolic icons most likely have.
namespace StatusIconImage {

// The installed symbolic icon's name in the icon theme.
QString themeName();

// Light on GNOME's top bar (dark in every theme), on swaybar (black unless configured) and
// under a dark palette, else near-black.
// currentDesktop is XDG_CURRENT_DESKTOP.
QColor glyphColour(const QPalette& palette, const QByteArray& currentDesktop);

// The bundled "StatusIcon" drawing in one colour, at the sizes trays ask for; null without
// the artwork.
QIcon drawn(const QColor& colour);

// What the tray shows. byNameRecoloured: the tray draws theme icons by name, recoloured.
QIcon forTray(bool byNameRecoloured);

// The colour of the mark that says a file could not be removed: red, which reads on light and
// dark panels alike.
QColor failureMarkColour();
// The icon with that mark, a dot in its lower right corner, cut clear of the glyph; drawn at
// every size the icon has, never by name (a tray recolours a theme icon, and the mark with it).
QIcon withFailureMark(const QIcon& icon);

} // namespace StatusIconImage
