// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/ThemeApplier.h"

#include <QList>

class FakeThemeApplier final : public ThemeApplier {
public:
    void applyTheme(EphemoraTheme theme) override { applied.append(theme); }

    QList<EphemoraTheme> applied;
};
