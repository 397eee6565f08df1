// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class FileManagerActionsService;
class HotKeyStatus;
class StartAtLoginService;

// The desktop services behind the preferences' options that are not settings; owned by the
// application, which outlives every view that uses them.
struct PreferencesServices {
    StartAtLoginService& startAtLogin;
    FileManagerActionsService& fileManagerActions;
    // Whether the desktop let the program have its hot key; none where nobody asked.
    HotKeyStatus* hotKey = nullptr;
};
