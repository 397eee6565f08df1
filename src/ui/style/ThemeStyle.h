// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

// Fusion, as the light and dark themes show it, with a radio button whose ring stands out from
// the window: Fusion draws it only a shade darker than the window, too faint on both palettes.
class ThemeStyle final : public QProxyStyle {
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    static void drawRadioIndicator(const QStyleOption* option, QPainter* painter);
};
