// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/TrashService.h"
#include "core/model/EphemoraItem.h"

#include <QMetaType>
#include <QUuid>

// What a Remove from list or a Delete now did, so that it can be taken back: the item as it was
// and where it was, and for a deletion where its file went.
struct UndoAction {
    enum class Kind { Removal, DeletionToRecovery, DeletionToTrash };

    Kind kind = Kind::Removal;
    EphemoraItem item;
    qsizetype row = 0;
    QUuid recordId;       // DeletionToRecovery: the record of its move
    TrashedEntry trashed; // DeletionToTrash
};

Q_DECLARE_METATYPE(UndoAction)
