// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/CandidatePath.h"
#include "core/model/EphemoraSettings.h"

#include <QByteArray>
#include <QList>
#include <QSet>

class ItemIndex;

// Finds the files that turned up in a watched folder: its direct, non-hidden plain files that
// are not on the countdown list yet and pass the rule's test of age. The scan itself keeps no
// state between ticks; only the names already reported as unusable are remembered, so that
// each is logged once rather than at every tick.
class AutoCleanScanner {
public:
    // In the order the folder lists them; empty when the folder cannot be listed. folder is the
    // rule's folder with links resolved, so that the paths taken hold none.
    QList<CandidatePath> newFiles(const QString& folder, const EphemoraAutoCleanFolderRule& rule,
                                  const ItemIndex& index);

private:
    QSet<QByteArray> m_reportedNames;
};
