// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop's own choice between a light and a dark look, which the System theme follows.
enum class ColorScheme {
    NoPreference,
    PreferDark,
    PreferLight,
};
