// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/FileManagerActionsService.h"

// Answers each install with the outcome it is given and counts the calls.
class FakeFileManagerActions final : public FileManagerActionsService {
public:
    Outcome installNautilusScript() override
    {
        ++nautilusInstalls;
        return nautilus;
    }
    Outcome installThunarAction() override
    {
        ++thunarInstalls;
        return thunar;
    }

    Outcome nautilus = Outcome::Written;
    Outcome thunar = Outcome::Written;
    int nautilusInstalls = 0;
    int thunarInstalls = 0;
};
