// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the panel goes: hanging from the tray icon (or the pointer, where the tray tells us
// nothing) towards the middle of the screen, off the screen edge the icon sits on, and kept
// inside the screen's available area.
namespace PanelPlacement {

enum class Edge { Top, Bottom, Left, Right };

// The screen edge nearest to the anchor's centre.
Edge nearestEdge(const QRect& anchor, const QRect& screen);

// The panel's top-left corner. anchor is the icon's geometry, or a 1×1 rectangle at the
// pointer; screen is the whole screen and available its area without panels and docks.
QPoint topLeft(const QSize& panel, const QRect& anchor, const QRect& screen,
               const QRect& available);

} // namespace PanelPlacement
