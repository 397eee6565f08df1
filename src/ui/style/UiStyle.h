// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;
class QWidget;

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
// The outline of a control that must be seen against the window, such as a radio button's
// ring: the text colour over half-way into the window's, at least 3:1 against either palette's
// window and fields.
QColor controlOutline(const QPalette& palette);

QColor withAlpha(QColor color, double opacity);

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrast(const QColor& a, const QColor& b);

// Whether a control shows that it has the focus: it has it, and the user is moving the focus
// with the keyboard (Qt marks the window so on Tab and clears that on a click), so that a panel
// opened with the mouse shows no ring on the control that Qt focuses first.
bool showsFocus(const QWidget* widget);

// The ring a custom-drawn control shows while it has the keyboard focus: two pixels of the
// accent colour inside bounds, rounded like the control; seen on the light and the dark theme.
void drawFocusRing(QPainter& painter, const QRectF& bounds, qreal radius, const QPalette& palette);

} // namespace UiStyle
