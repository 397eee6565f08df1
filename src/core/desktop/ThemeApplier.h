#pragma once

#include "core/model/EphemoraSettings.h"

// Applies an appearance to the whole program; System restores the platform's own look.
class ThemeApplier {
public:
    virtual ~ThemeApplier() = default;
    virtual void applyTheme(EphemoraTheme theme) = 0;
};
