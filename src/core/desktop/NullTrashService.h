// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/TrashService.h"

#include <cerrno>

// A Trash that takes nothing: every request fails, so the caller keeps the item listed and says
// why, as it would with a Trash it cannot reach.
class NullTrashService final : public TrashService {
public:
    FsResult trash(const QString&, TrashedEntry*) override { return FsResult::failure(ENOTSUP); }
    FsResult restore(const TrashedEntry&, const QString&, QString*) override
    {
        return FsResult::failure(ENOTSUP);
    }
};
