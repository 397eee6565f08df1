// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

// Applies an appearance to the whole program; System restores the platform's own look.
class ThemeApplier {
public:
    virtual ~ThemeApplier() = default;
    virtual void applyTheme(EphemoraTheme theme) = 0;
};
