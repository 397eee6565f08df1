// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/DesktopServices.h"

// Without a desktop there is nothing to open, reveal or copy to.
class NullDesktopServices final : public DesktopServices {
public:
    void open(const QString&) override {}
    void reveal(const QString&) override {}
    void copyText(const QString&) override {}
};
