// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/ColorScheme.h"
#include "core/desktop/ThemeApplier.h"

#include <QPalette>
#include <QString>

// Light and dark palettes over Fusion (ThemeStyle); System brings back the style and palette the
// program started with, unless the desktop prefers the other brightness than that palette has
// (GNOME's dark style reaches Qt only as a preference): then it is our palette of that kind.
class WidgetThemeApplier final : public ThemeApplier {
public:
    WidgetThemeApplier();

    void applyTheme(EphemoraTheme theme) override;
    // The desktop's preference, as it is now; System follows it at once.
    void setDesktopScheme(ColorScheme scheme);

    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    void apply(EphemoraTheme theme);
    // What System shows: the platform's own look, or one of ours that matches the preference.
    std::optional<EphemoraTheme> systemOverride() const;

    ColorScheme m_desktopScheme = ColorScheme::NoPreference;
    QString m_systemStyle;
    QPalette m_systemPalette;
    std::optional<EphemoraTheme> m_applied;
};
