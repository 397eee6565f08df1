// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/CandidatePath.h"
#include "core/model/EphemoraSettings.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

class DataFileSaver;
class ItemAdmission;
class ItemIndex;
class ItemList;
class SettingsStore;

// Puts the files that turn up in the watched folders on the countdown list, at each tick.
class AutoCleanScanner {
public:
    // All must outlive the scanner; stateFile is the item list's.
    AutoCleanScanner(ItemList& list, ItemAdmission& admission, const SettingsStore& settings,
                     DataFileSaver& stateFile);

    // Scans every enabled folder and adds what it finds; nothing while countdowns are paused.
    void scan();

    // The files that turned up in one watched folder: its direct, non-hidden plain files that
    // are not on the countdown list yet and pass the rule's test of age, in the order the folder
    // lists them; empty when the folder cannot be listed. folder is the rule's folder with
    // links resolved, so that the paths taken hold none. Only the names already reported as
    // unusable are remembered between ticks, so that each is logged once.
    QList<CandidatePath> newFiles(const QString& folder, const EphemoraAutoCleanFolderRule& rule,
                                  const ItemIndex& index);

private:
    // Moves the items listed under a watched folder's configured path (a link) to the folder
    // it leads to.
    void adoptResolvedFolder(const QString& configured, const QString& resolved);

    ItemList& m_list;
    ItemAdmission& m_admission;
    const SettingsStore& m_settings;
    DataFileSaver& m_stateFile;
    QSet<QByteArray> m_reportedNames;
    // Auto-clean folders already reported as refused, so that each is logged once.
    QSet<QString> m_refusedFolders;
    // Watched folders whose items were already moved to the resolved path in this run.
    QSet<QString> m_adoptedFolders;
};
