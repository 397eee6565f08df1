// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands/CommandTypes.h"

#include <algorithm>

namespace CommandActions {

bool takesPaths(CommandAction action)
{
    switch (action) {
    case CommandAction::Add:
    case CommandAction::Lock:
    case CommandAction::Unlock:
    case CommandAction::Retime:
    case CommandAction::Remove:
    case CommandAction::DeleteNow:
    case CommandAction::Restore:
        return true;
    case CommandAction::List:
    case CommandAction::Pause:
    case CommandAction::Resume:
    case CommandAction::Status:
    case CommandAction::Recovery:
        break;
    }
    return false;
}

bool changesData(CommandAction action)
{
    switch (action) {
    case CommandAction::List:
    case CommandAction::Status:
    case CommandAction::Recovery:
        return false;
    case CommandAction::Add:
    case CommandAction::Lock:
    case CommandAction::Unlock:
    case CommandAction::Retime:
    case CommandAction::Remove:
    case CommandAction::DeleteNow:
    case CommandAction::Pause:
    case CommandAction::Resume:
    case CommandAction::Restore:
        break;
    }
    return true;
}

} // namespace CommandActions

bool CommandReport::ok() const
{
    return problems.isEmpty() &&
           std::all_of(outcomes.cbegin(), outcomes.cend(),
                       [](const PathOutcome& outcome) { return outcome.ok(); });
}
