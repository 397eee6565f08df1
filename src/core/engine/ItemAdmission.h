// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/CandidatePath.h"
#include "core/engine/OwnData.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class Clock;
class DataFileSaver;
class DisposalRunner;
class FileTypeMatcher;
class ItemList;
class SettingsStore;

// Lets paths onto the countdown list: resolves their folders, refuses the program's own data and
// gives each new item its lifespan.
class ItemAdmission : public QObject {
    Q_OBJECT
public:
    // All must outlive the admission; stateFile is saved after every change to the list.
    ItemAdmission(ItemList& list, SettingsStore& settings, const Clock& clock,
                  DisposalRunner& disposals, DataFileSaver& stateFile, QObject* parent = nullptr);

    // What became of one given path.
    struct Admitted {
        enum class Outcome { Listed, Missing, OwnData, Unusable };
        Outcome outcome = Outcome::Missing;
        QString listedPath; // Listed: the path as it is listed now
    };

    // Paths that do not exist are dropped; a path already listed restarts its countdown. The
    // folders above each path are resolved here, once: the item keeps a path without links,
    // which is what its disposal later opens without following any. The program's own data
    // folder, anything in it, any folder holding it and the root are refused. Returns what
    // became of each path, in the order given. The items whose files could not be disposed of
    // are told by DisposalRunner::cannotDisposeOfAdded().
    QList<Admitted> addFiles(const QStringList& paths);
    QList<Admitted> addFiles(const QStringList& paths, std::optional<qint64> fixedLifespan,
                             bool applyFileTypeRules);
    // Paths checked already (standardized, resolved, present): the auto-clean scan's.
    void addCheckedPaths(const QList<CandidatePath>& paths, std::optional<qint64> fixedLifespan,
                         bool applyFileTypeRules);

    // Watches a folder for auto-clean, unless it is the program's own data.
    void addAutoCleanFolder(const QString& folderPath);

    // See OwnData::contains.
    bool isOwnData(const QString& path) const;
    // The lifespan, in minutes, an item added now at path would get: a file-type rule's, else
    // the default (a folder always gets the default).
    qint64 lifespanForNew(const QString& path, bool isDirectory) const;

signals:
    // Paths that were not added because they are the program's own data (or hold it).
    void ownDataRefused(const QStringList& paths);

private:
    struct Batch;
    // One given path as it goes on the list: standardized, its folders resolved; nothing when
    // it names nothing or is refused.
    std::optional<CandidatePath> resolve(const QString& given, Batch& batch,
                                         Admitted& admitted) const;
    qint64 lifespanFor(const QString& path, const FileTypeMatcher& rules) const;

    ItemList& m_list;
    SettingsStore& m_settings;
    const Clock& m_clock;
    DisposalRunner& m_disposals;
    DataFileSaver& m_stateFile;
    OwnData m_ownData;
};
