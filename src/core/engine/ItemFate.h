// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"
#include "core/text/Localized.h"

namespace ItemFate {

// Where the items go when their time is up, as the settings stand: what a pass does with them.
Localized::Fate of(const EphemoraSettings& settings);

} // namespace ItemFate
