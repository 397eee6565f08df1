// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

// Installs the per-user actions through which a file manager hands its selection to the
// program: scripts, custom actions and service menus. A user's own file is never replaced.
class FileManagerActionsService {
public:
    // Every file manager the program has an action for. LibFm is PCManFM and pcmanfm-qt.
    enum class FileManager { Nautilus, Nemo, Caja, Thunar, Dolphin, LibFm };
    static constexpr std::array allFileManagers{FileManager::Nautilus, FileManager::Nemo,
                                                FileManager::Caja,     FileManager::Thunar,
                                                FileManager::Dolphin,  FileManager::LibFm};

    enum class Outcome {
        Written,         // our file or entry is there now
        AlreadyPresent,  // it was there before (in the user's folders or the system's)
        KeptUsersFile,   // a different file of the user's has our name; left as it was
        CannotMerge,     // the user's file cannot be read safely; nothing written
        MissingTemplate, // the actions are not installed with the program
        Failed,          // writing failed
    };

    virtual ~FileManagerActionsService() = default;

    virtual Outcome install(FileManager manager) = 0;
};
