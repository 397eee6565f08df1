// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/text/Localized.h"

// Forces English or Italian for the life of the object.
class LanguageScope {
public:
    explicit LanguageScope(bool italian) { Localized::setLanguageOverride(italian); }
    ~LanguageScope() { Localized::setLanguageOverride(std::nullopt); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};
