// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ItemAdmission.h"

#include "core/base/Log.h"
#include "core/engine/DisposalRunner.h"
#include "core/engine/ItemList.h"
#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/model/Clock.h"
#include "core/model/FileTypeMatcher.h"
#include "core/storage/DataFileSaver.h"
#include "core/storage/SettingsStore.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ItemAdmission::ItemAdmission(ItemList& list, SettingsStore& settings, const Clock& clock,
                             DisposalRunner& disposals, DataFileSaver& stateFile, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_settings(settings)
    , m_clock(clock)
    , m_disposals(disposals)
    , m_stateFile(stateFile)
    , m_ownData(settings.paths().dataFolder())
{
}

bool ItemAdmission::isOwnData(const QString& path) const
{
    return m_ownData.contains(path);
}

QList<ItemAdmission::Admitted> ItemAdmission::addFiles(const QStringList& paths)
{
    return addFiles(paths, std::nullopt, true);
}

// What one call of addFiles gathers beside the paths it takes.
struct ItemAdmission::Batch {
    // Many paths share a folder; each folder is resolved once.
    QHash<QString, std::optional<QString>> resolvedFolders;
    QStringList refused;
    // Rows listed under a path as it was given, and the resolved path they take.
    QList<std::pair<qsizetype, QString>> moved;
};

QList<ItemAdmission::Admitted> ItemAdmission::addFiles(const QStringList& paths,
                                                       std::optional<qint64> fixedLifespan,
                                                       bool applyFileTypeRules)
{
    QList<CandidatePath> present;
    present.reserve(paths.size());
    QList<Admitted> admitted(paths.size());
    Batch batch;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (std::optional<CandidatePath> candidate = resolve(paths.at(i), batch, admitted[i])) {
            admitted[i] = {Admitted::Outcome::Listed, candidate->path};
            present.append(std::move(*candidate));
        }
    }
    m_list.movePaths(batch.moved);
    if (!batch.refused.isEmpty()) {
        for (const QString& path : std::as_const(batch.refused)) {
            Log::write(u"Ephemora will not put its own data on a countdown: "_s + path);
        }
        emit ownDataRefused(batch.refused);
    }
    addCheckedPaths(present, fixedLifespan, applyFileTypeRules);
    // Said at once, not when the time is up: a read-only disk, a folder we may not write.
    QList<EphemoraItem> added;
    added.reserve(present.size());
    for (const CandidatePath& entry : std::as_const(present)) {
        const qsizetype row =
            m_list.lookup().rowOfPath(entry.utf8.isEmpty() ? entry.path.toUtf8() : entry.utf8);
        if (row >= 0) {
            added.append(m_list.at(row));
        }
    }
    m_disposals.checkAdded(added);
    return admitted;
}

std::optional<CandidatePath> ItemAdmission::resolve(const QString& given, Batch& batch,
                                                    Admitted& admitted) const
{
    if (given.isEmpty()) {
        admitted.outcome = Admitted::Outcome::Unusable;
        return std::nullopt;
    }
    const QString path = PathNames::standardized(given);
    if (!FileSystem::nativePath(path)) {
        Log::write(u"Ephemora cannot put this path on a countdown: "_s + given);
        admitted.outcome = Admitted::Outcome::Unusable;
        return std::nullopt;
    }
    if (path == u"/"_s) {
        batch.refused.append(path);
        admitted.outcome = Admitted::Outcome::OwnData;
        return std::nullopt;
    }
    const QString folder = PathNames::parentPath(path);
    auto known = batch.resolvedFolders.find(folder);
    if (known == batch.resolvedFolders.end()) {
        known = batch.resolvedFolders.insert(folder, FileSystem::resolvePath(folder));
    }
    if (!*known) {
        return std::nullopt; // its folder is not there, so neither is it
    }
    QString resolved = PathNames::lastComponent(path);
    resolved.prepend(**known == u"/"_s ? **known : **known + u'/');
    // Something must be there, also behind a link: a dangling link names nothing. A link to a
    // folder counts as a folder, while the link itself is what goes on the list.
    const FileKind target = FileSystem::kindFollowingLinks(resolved);
    if (target == FileKind::Missing) {
        return std::nullopt;
    }
    if (isOwnData(resolved) || (target == FileKind::Directory &&
                                isOwnData(FileSystem::resolvePath(resolved).value_or(resolved)))) {
        batch.refused.append(resolved);
        admitted.outcome = Admitted::Outcome::OwnData;
        return std::nullopt;
    }
    // An item listed under the path as it was given (from before its folders were resolved, or
    // through a link since) takes the resolved path.
    if (resolved != path) {
        const qsizetype old = m_list.rowOfPath(path);
        if (old >= 0 && !m_list.lookup().containsPath(resolved.toUtf8())) {
            m_disposals.clearFailure(m_list.at(old).id);
            batch.moved.append({old, resolved});
        }
    }
    QByteArray key = resolved.toUtf8();
    return CandidatePath{std::move(resolved), target == FileKind::Directory, std::move(key), {}};
}

void ItemAdmission::addCheckedPaths(const QList<CandidatePath>& paths,
                                    std::optional<qint64> fixedLifespan, bool applyFileTypeRules)
{
    if (paths.isEmpty()) {
        return;
    }
    const EphemoraSettings& settings = m_settings.settings();
    const Timestamp addedAt = m_clock.now();
    const FileTypeMatcher rules(settings.fileTypeRules);
    QList<EphemoraItem> appended;
    QList<QByteArray> keys;
    // The new items of this call by path, so that a path given twice is listed once.
    QHash<QByteArray, qsizetype> appendedRows;
    for (const CandidatePath& entry : paths) {
        qint64 lifespan = settings.defaultExpirationMinutes;
        if (fixedLifespan) {
            lifespan = *fixedLifespan;
        } else if (applyFileTypeRules && !entry.isDirectory) {
            lifespan = lifespanFor(entry.path, rules);
        }
        const Timestamp expiresAt = addedAt + std::chrono::minutes(std::max<qint64>(lifespan, 1));

        QByteArray key = entry.utf8.isEmpty() ? entry.path.toUtf8() : entry.utf8;
        if (const qsizetype row = m_list.lookup().rowOfPath(key); row >= 0) {
            // Already on the list: restart its countdown only.
            m_disposals.clearFailure(m_list.at(row).id);
            m_list.change(row, [&](EphemoraItem& item) {
                item.expiresAt = expiresAt;
                item.fiveMinuteWarningSent = false;
            });
            continue;
        }
        if (const auto earlier = appendedRows.constFind(key); earlier != appendedRows.cend()) {
            EphemoraItem& item = appended[*earlier];
            item.expiresAt = expiresAt;
            item.fiveMinuteWarningSent = false;
            continue;
        }
        EphemoraItem item;
        item.id = EphemoraItem::newId();
        item.path = entry.path;
        item.displayName =
            entry.displayName.isEmpty() ? PathNames::lastComponent(entry.path) : entry.displayName;
        item.addedAt = addedAt;
        item.expiresAt = expiresAt;
        appendedRows.insert(key, appended.size());
        keys.append(std::move(key));
        appended.append(std::move(item));
    }
    m_list.append(std::move(appended), std::move(keys));
    m_stateFile.saveSoon();
}

qint64 ItemAdmission::lifespanForNew(const QString& path, bool isDirectory) const
{
    const EphemoraSettings& settings = m_settings.settings();
    if (isDirectory) {
        return std::max<qint64>(settings.defaultExpirationMinutes, 1);
    }
    return lifespanFor(path, FileTypeMatcher(settings.fileTypeRules));
}

qint64 ItemAdmission::lifespanFor(const QString& path, const FileTypeMatcher& rules) const
{
    const qint64 lifespan =
        rules.lifespanFor(path).value_or(m_settings.settings().defaultExpirationMinutes);
    return std::clamp(lifespan, Lifespans::minMinutes, Lifespans::maxMinutes);
}

void ItemAdmission::addAutoCleanFolder(const QString& folderPath)
{
    const QString path = PathNames::standardized(folderPath);
    if (isOwnData(path) || isOwnData(FileSystem::resolvePath(path).value_or(path))) {
        Log::write(u"Ephemora will not clean its own data folder: "_s + path);
        emit ownDataRefused({path});
        return;
    }
    m_settings.addAutoCleanFolder(path, m_clock.now());
}
