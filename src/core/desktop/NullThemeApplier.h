// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/ThemeApplier.h"

// Without widgets there is no appearance to change.
class NullThemeApplier final : public ThemeApplier {
public:
    void applyTheme(EphemoraTheme) override {}
};
