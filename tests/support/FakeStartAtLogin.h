// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/StartAtLoginService.h"

// Start at login as one flag; a change can be made to fail, leaving the flag as it was.
class FakeStartAtLogin final : public StartAtLoginService {
public:
    bool isEnabled() const override { return enabled; }
    bool enable() override { return change(true); }
    bool disable() override { return change(false); }

    bool enabled = false;
    bool failChanges = false;
    int changes = 0; // attempted

private:
    bool change(bool on)
    {
        ++changes;
        if (!failChanges) {
            enabled = on;
        }
        return enabled == on;
    }
};
