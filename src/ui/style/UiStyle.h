// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;

// Fonts and colours shared by the panel and the preferences. Sizes are pixels, so the views keep
// their proportions whatever the screen's font DPI.
namespace UiStyle {

QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// The named text styles: caption, callout, headline and second-level title.
QFont captionFont();
QFont smallCaptionFont();
QFont calloutFont();
QFont headlineFont();
QFont title2Font();

bool isDark(const QPalette& palette);
QColor accent(const QPalette& palette);
QColor primaryText(const QPalette& palette);
QColor secondaryText(const QPalette& palette);
QColor orange(const QPalette& palette);
QColor red(const QPalette& palette);
QColor cyan(const QPalette& palette);
// The soft, slightly see-through surface drawn behind panels, rows and buttons.
QColor material(const QPalette& palette);

QColor withAlpha(QColor color, double opacity);

// The ring a custom-drawn control shows while it has the keyboard focus: two pixels of the
// accent colour inside bounds, rounded like the control; seen on the light and the dark theme.
void drawFocusRing(QPainter& painter, const QRectF& bounds, qreal radius, const QPalette& palette);

} // namespace UiStyle
