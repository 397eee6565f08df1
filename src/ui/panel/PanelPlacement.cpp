// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/PanelPlacement.h"

#include <algorithm>

namespace PanelPlacement {

Edge nearestEdge(const QRect& anchor, const QRect& screen)
{
    const QPoint centre = anchor.center();
    const int top = centre.y() - screen.top();
    const int bottom = screen.bottom() - centre.y();
    const int left = centre.x() - screen.left();
    const int right = screen.right() - centre.x();
    const int nearest = std::min({top, bottom, left, right});
    // Ties go to the horizontal edges, where trays usually sit.
    if (nearest == top) {
        return Edge::Top;
    }
    if (nearest == bottom) {
        return Edge::Bottom;
    }
    if (nearest == left) {
        return Edge::Left;
    }
    return Edge::Right;
}

namespace {

int clampInto(int value, int low, int length, int extent)
{
    // A panel larger than the area keeps its start in view.
    const int high = low + length - extent;
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

QRect trayCorner(const QRect& screen, const QRect& available, Qt::LayoutDirection direction)
{
    if (!screen.isValid() || !available.isValid() || !screen.contains(available)) {
        return {};
    }
    const int top = available.top() - screen.top();
    const int bottom = screen.bottom() - available.bottom();
    const int left = available.left() - screen.left();
    const int right = screen.right() - available.right();
    // A square as thick as the panel, at the end trays take.
    const auto alongTheTop = [&](int y, int side) {
        const int x =
            direction == Qt::RightToLeft ? available.left() : available.right() - side + 1;
        return QRect(x, y, side, side);
    };
    const auto atTheBottomOf = [&](int x, int side) {
        return QRect(x, available.bottom() - side + 1, side, side);
    };
    if (top > 0) {
        return alongTheTop(screen.top(), top);
    }
    if (bottom > 0) {
        return alongTheTop(available.bottom() + 1, bottom);
    }
    if (left > 0) {
        return atTheBottomOf(screen.left(), left);
    }
    if (right > 0) {
        return atTheBottomOf(available.right() + 1, right);
    }
    return {};
}

QRect anchor(const QRect& iconGeometry, const QRect& trayCorner, const QPoint& pointer)
{
    if (iconGeometry.isValid() && !iconGeometry.isEmpty()) {
        return iconGeometry;
    }
    if (trayCorner.isValid() && !trayCorner.isEmpty()) {
        return trayCorner;
    }
    return {pointer, QSize(1, 1)};
}

QPoint topLeft(const QSize& panel, const QRect& anchor, const QRect& screen, const QRect& available)
{
    QPoint corner;
    switch (nearestEdge(anchor, screen)) {
    case Edge::Top:
        corner = {anchor.center().x() - panel.width() / 2, anchor.bottom() + 1};
        break;
    case Edge::Bottom:
        corner = {anchor.center().x() - panel.width() / 2, anchor.top() - panel.height()};
        break;
    case Edge::Left:
        corner = {anchor.right() + 1, anchor.center().y() - panel.height() / 2};
        break;
    case Edge::Right:
        corner = {anchor.left() - panel.width(), anchor.center().y() - panel.height() / 2};
        break;
    }
    const QRect area = available.isValid() ? available : screen;
    return {clampInto(corner.x(), area.left(), area.width(), panel.width()),
            clampInto(corner.y(), area.top(), area.height(), panel.height())};
}

} // namespace PanelPlacement
