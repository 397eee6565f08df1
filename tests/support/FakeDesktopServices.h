// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/DesktopServices.h"

#include <QStringList>

// Records what the program asked the desktop to do.
class FakeDesktopServices final : public DesktopServices {
public:
    void open(const QString& path) override { opened.append(path); }
    void reveal(const QString& path) override { revealed.append(path); }
    void copyText(const QString& text) override { clipboard = text; }

    QStringList opened;
    QStringList revealed;
    QString clipboard;
};
