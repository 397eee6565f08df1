// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The desktop's file viewer, default applications and clipboard.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens the path in its default application; the outcome is not reported.
    virtual void open(const QString& path) = 0;
    // Shows a file-viewer window with the path selected.
    virtual void reveal(const QString& path) = 0;
    // Leaves exactly this plain text on the clipboard.
    virtual void copyText(const QString& text) = 0;
};
