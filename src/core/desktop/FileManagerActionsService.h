// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Installs the per-user actions through which a file manager hands its selection to the
// program: a Nautilus script and a Thunar custom action. A user's own file is never replaced.
class FileManagerActionsService {
public:
    enum class Outcome {
        Written,         // our file or entry is there now
        AlreadyPresent,  // it was there before; nothing written
        KeptUsersFile,   // a different file of the user's has our name; left as it was
        CannotMerge,     // the user's file cannot be read safely; nothing written
        MissingTemplate, // the actions are not installed with the program
        Failed,          // writing failed
    };

    virtual ~FileManagerActionsService() = default;

    virtual Outcome installNautilusScript() = 0;
    virtual Outcome installThunarAction() = 0;
};
