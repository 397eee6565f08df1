// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starting the program when the user logs in. The desktop's own record is the whole state:
// nothing of it is kept in the settings, so undoing it by hand turns the option off as well.
class StartAtLoginService {
public:
    virtual ~StartAtLoginService() = default;

    virtual bool isEnabled() const = 0;
    // Each returns whether the program now starts at login as asked.
    virtual bool enable() = 0;
    virtual bool disable() = 0;
};
