// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shortcut/GlobalShortcut.h"

#include <QString>

// Used where the desktop offers no way to take a global key: taking it logs once why, and the
// status menu's command stays the way in.
class UnavailableGlobalShortcut final : public GlobalShortcut {
public:
    explicit UnavailableGlobalShortcut(QString reason);

    void take() override;
    void release() override {}
    Backend backend() const override { return Backend::None; }

private:
    QString m_reason;
    bool m_logged = false;
};
