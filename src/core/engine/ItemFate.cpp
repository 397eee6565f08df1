// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ItemFate.h"

#include "core/engine/Disposer.h"

namespace ItemFate {

Localized::Fate of(const EphemoraSettings& settings)
{
    switch (Disposer::modeFor(settings)) {
    case Disposer::Mode::Recovery:
        return Localized::Fate::RecoveryFolder;
    case Disposer::Mode::Trash:
        return Localized::Fate::Trash;
    case Disposer::Mode::Delete:
        break;
    }
    return Localized::Fate::DeletedForGood;
}

} // namespace ItemFate
