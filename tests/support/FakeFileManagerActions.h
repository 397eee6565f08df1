// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/FileManagerActionsService.h"

#include <QList>
#include <QMap>

// Answers each install with the outcome it is given (Written unless told) and records the calls.
class FakeFileManagerActions final : public FileManagerActionsService {
public:
    Outcome install(FileManager manager) override
    {
        installs.append(manager);
        return outcomes.value(manager, Outcome::Written);
    }

    QMap<FileManager, Outcome> outcomes;
    QList<FileManager> installs;
};
