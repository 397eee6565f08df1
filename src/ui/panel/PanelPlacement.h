// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// Where the panel goes: hanging from the tray icon (or where the tray likely is, when it tells us
// nothing) towards the middle of the screen, off the screen edge the icon sits on, and kept
// inside the screen's available area.
namespace PanelPlacement {

enum class Edge { Top, Bottom, Left, Right };

// The screen edge nearest to the anchor's centre.
Edge nearestEdge(const QRect& anchor, const QRect& screen);

// Where the tray likely sits when nothing tells its place: the end of the desktop panel that
// reserves a screen edge (where the available area falls short of the screen), at the end trays
// take: the right of a horizontal panel (the left in a right-to-left layout), the bottom of a
// vertical one. A reserved top edge comes first, then the bottom, left and right. Invalid when no
// edge is reserved.
QRect trayCorner(const QRect& screen, const QRect& available, Qt::LayoutDirection direction);

// What the panel hangs from: the icon's geometry when known, else the tray corner of the screen
// the tray is on, else a 1×1 rectangle at the pointer.
QRect anchor(const QRect& iconGeometry, const QRect& trayCorner, const QPoint& pointer);

// The panel's top-left corner. anchor is the icon's geometry, or a 1×1 rectangle at the
// pointer; screen is the whole screen and available its area without panels and docks.
QPoint topLeft(const QSize& panel, const QRect& anchor, const QRect& screen,
               const QRect& available);

} // namespace PanelPlacement
