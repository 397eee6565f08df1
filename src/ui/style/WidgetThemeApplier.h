// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/ThemeApplier.h"

#include <QPalette>
#include <QString>

// Light and dark palettes over the Fusion style; System brings back the style and palette the
// program started with.
class WidgetThemeApplier final : public ThemeApplier {
public:
    WidgetThemeApplier();

    void applyTheme(EphemoraTheme theme) override;

    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    QString m_systemStyle;
    QPalette m_systemPalette;
    std::optional<EphemoraTheme> m_applied;
};
