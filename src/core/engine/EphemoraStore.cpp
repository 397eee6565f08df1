// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/EphemoraStore.h"

#include "core/desktop/Clock.h"
#include "core/desktop/DesktopServices.h"
#include "core/desktop/Log.h"
#include "core/desktop/ThemeApplier.h"
#include "core/desktop/TrashService.h"
#include "core/files/PathNames.h"
#include "core/model/FileTypeMatcher.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Beyond this many separate runs of removed rows, one reset is cheaper for a view than the
// individual removals.
constexpr qsizetype maxRemovalRuns = 32;

} // namespace

EphemoraStore::EphemoraStore(SettingsStore& settingsStore, Services services, QObject* parent)
    : QObject(parent)
    , m_settingsStore(settingsStore)
    , m_services(services)
    , m_recovery(settingsStore.paths(), services.clock)
{
    // The timers belong to the store: a save pending when it goes away never runs.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &EphemoraStore::saveNow);
    connect(&m_recovery, &RecoveryArea::changed, this, [this] {
        emit recoveryItemsChanged();
        emit changed();
    });
    connect(&m_recovery, &RecoveryArea::saved, this, &EphemoraStore::recoverySaved);

    m_settingsStore.setSettings(EphemoraSettings::sanitize(m_settingsStore.settings()));
    connect(&m_settingsStore, &SettingsStore::settingsChanged, this,
            [this](const EphemoraSettings& settings) {
                applyAppTheme(settings.theme);
                emit settingsChanged();
                emit changed();
            });
    applyAppTheme(settings().theme);
    loadItems();
    m_recovery.load();
    purgeExpiredRecovery();
}

EphemoraStore::~EphemoraStore() = default;

Timestamp EphemoraStore::now() const
{
    return m_services.clock.now();
}

const EphemoraSettings& EphemoraStore::settings() const
{
    return m_settingsStore.settings();
}

void EphemoraStore::setSettings(const EphemoraSettings& settings)
{
    m_settingsStore.setSettings(EphemoraSettings::sanitize(settings));
}

// --- Loading and saving -------------------------------------------------------------------

void EphemoraStore::loadItems()
{
    const QString path = m_settingsStore.paths().stateURL();
    if (auto loaded = DataFile::load(path, now(), [](QByteArrayView json, QString* error) {
            return EphemoraJson::decodeItems(json, error);
        })) {
        m_items = std::move(*loaded);
        m_index.rebuild(m_items);
        return;
    }
    const FsResult written = FileSystem::writeAtomically(path, EphemoraJson::encodeItems({}));
    if (!written.ok()) {
        Log::write(u"Ephemora state save failed: "_s + written.message());
    }
}

void EphemoraStore::saveSoon()
{
    m_saveTimer.start();
}

void EphemoraStore::saveNow()
{
    m_saveTimer.stop();
    const FsResult written = FileSystem::writeAtomically(m_settingsStore.paths().stateURL(),
                                                         EphemoraJson::encodeItems(m_items));
    if (!written.ok()) {
        Log::write(u"Ephemora state save failed: "_s + written.message());
    }
    emit stateSaved(written.ok());
    // A state save always carries the recovery list with it: moving an item into the Recovery
    // folder relies on that.
    saveRecoveryNow();
}

void EphemoraStore::saveRecoverySoon()
{
    m_recovery.saveSoon();
}

void EphemoraStore::saveRecoveryNow()
{
    m_recovery.saveNow();
}

void EphemoraStore::purgeExpiredRecovery()
{
    m_recovery.purgeExpired();
}

// --- Indexes and change notification ------------------------------------------------------

qsizetype EphemoraStore::indexOfId(const QString& id) const
{
    return m_index.rowOfId(id);
}

void EphemoraStore::changeItem(qsizetype row, const std::function<void(EphemoraItem&)>& change)
{
    change(m_items[row]);
    emit itemChanged(row);
    emit changed();
}

void EphemoraStore::removeRows(const QList<bool>& remove)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype row = 0; row < remove.size(); ++row) {
        if (!remove.at(row)) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().second == row - 1) {
            runs.last().second = row;
        } else {
            runs.append({row, row});
        }
    }
    if (runs.isEmpty()) {
        return;
    }
    if (runs.size() > maxRemovalRuns) {
        emit itemsAboutToBeReset();
        QList<EphemoraItem> kept;
        kept.reserve(m_items.size());
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            if (!remove.at(row)) {
                kept.append(std::move(m_items[row]));
            }
        }
        m_items = std::move(kept);
        m_index.rebuild(m_items);
        emit itemsReset();
    } else {
        // From the back, so that the rows of the runs still to go keep their numbers.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            emit itemsAboutToBeRemoved(run->first, run->second);
            m_items.remove(run->first, run->second - run->first + 1);
            emit itemsRemoved(run->first, run->second);
        }
        m_index.rebuild(m_items);
    }
    emit changed();
}

void EphemoraStore::removeAllWithId(const QString& id)
{
    if (!m_index.containsId(id)) {
        return;
    }
    QList<bool> remove(m_items.size(), false);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        remove[row] = m_items.at(row).id == id;
    }
    removeRows(remove);
}

Timestamp EphemoraStore::expiryFromNow(qint64 minutes, Timestamp from) const
{
    return from + std::chrono::minutes(minutes);
}

// --- Adding -------------------------------------------------------------------------------

void EphemoraStore::addFiles(const QStringList& paths)
{
    addFiles(paths, std::nullopt, true);
}

void EphemoraStore::addFiles(const QStringList& paths, std::optional<qint64> fixedLifespan,
                             bool applyFileTypeRules)
{
    QList<CandidatePath> present;
    present.reserve(paths.size());
    for (const QString& given : paths) {
        if (given.isEmpty()) {
            continue;
        }
        const QString path = PathNames::standardized(given);
        std::optional<QByteArray> native = FileSystem::nativePath(path);
        if (!native) {
            Log::write(u"Ephemora cannot put this path on a countdown: "_s + given);
            continue;
        }
        const FileKind kind = FileSystem::kind(path);
        if (kind != FileKind::Missing) {
            // The native form is the UTF-8 key the list is indexed by.
            present.append({path, kind == FileKind::Directory, std::move(*native), {}});
        }
    }
    addCheckedPaths(present, fixedLifespan, applyFileTypeRules);
}

void EphemoraStore::addCheckedPaths(const QList<CandidatePath>& paths,
                                    std::optional<qint64> fixedLifespan, bool applyFileTypeRules)
{
    if (paths.isEmpty()) {
        return;
    }
    const Timestamp addedAt = now();
    const qsizetype firstNewRow = m_items.size();
    const FileTypeMatcher rules(settings().fileTypeRules);
    m_index.reserve(m_items.size() + paths.size());
    QList<EphemoraItem> appended;
    for (const CandidatePath& entry : paths) {
        qint64 lifespan = settings().defaultExpirationMinutes;
        if (fixedLifespan) {
            lifespan = *fixedLifespan;
        } else if (applyFileTypeRules && !entry.isDirectory) {
            lifespan = lifespanFor(entry.path, rules);
        }
        lifespan = std::max<qint64>(lifespan, 1);
        const Timestamp expiresAt = expiryFromNow(lifespan, addedAt);

        QByteArray key = entry.utf8.isEmpty() ? entry.path.toUtf8() : entry.utf8;
        const qsizetype row = m_index.rowOfPath(key);
        if (row >= 0) {
            // Already on the list (or earlier in this call): restart its countdown only.
            if (row >= firstNewRow) {
                EphemoraItem& item = appended[row - firstNewRow];
                item.expiresAt = expiresAt;
                item.fiveMinuteWarningSent = false;
            } else {
                changeItem(row, [&](EphemoraItem& item) {
                    item.expiresAt = expiresAt;
                    item.fiveMinuteWarningSent = false;
                });
            }
            continue;
        }
        EphemoraItem item;
        item.id = EphemoraItem::newId();
        item.path = entry.path;
        item.displayName =
            entry.displayName.isEmpty() ? PathNames::lastComponent(entry.path) : entry.displayName;
        item.addedAt = addedAt;
        item.expiresAt = expiresAt;
        m_index.append(std::move(key), item.id, firstNewRow + appended.size());
        appended.append(std::move(item));
    }
    if (!appended.isEmpty()) {
        const qsizetype last = firstNewRow + appended.size() - 1;
        emit itemsAboutToBeInserted(firstNewRow, last);
        m_items.append(std::move(appended));
        emit itemsInserted(firstNewRow, last);
        emit changed();
    }
    saveSoon();
}

qint64 EphemoraStore::lifespanFor(const QString& path, const FileTypeMatcher& rules) const
{
    const qint64 lifespan = rules.lifespanFor(path).value_or(settings().defaultExpirationMinutes);
    return std::clamp(lifespan, Lifespans::minMinutes, Lifespans::maxMinutes);
}

// --- Expiry -------------------------------------------------------------------------------

void EphemoraStore::deleteExpiredItems()
{
    purgeExpiredRecovery();
    if (settings().pauseAllCountdowns) {
        return;
    }
    // One moment for the whole pass: an item is either disposed of and removed now, or left
    // whole for the next pass.
    const Timestamp passTime = now();
    QList<bool> due(m_items.size(), false);
    bool anyDue = false;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const EphemoraItem& item = m_items.at(row);
        if (!item.locked && item.isExpired(passTime)) {
            due[row] = true;
            anyDue = true;
        }
    }
    if (!anyDue) {
        return;
    }
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (due.at(row)) {
            deleteFileForItem(m_items.at(row));
        }
    }
    removeRows(due);
    saveSoon();
    saveRecoverySoon();
}

void EphemoraStore::deleteFileForItem(const EphemoraItem& item)
{
    if (!FileSystem::exists(item.path)) {
        return;
    }
    const EphemoraSettings& current = settings();
    FsResult result;
    if (current.useRecoveryWindow) {
        result = moveToRecovery(item);
    } else if (current.useTrash) {
        result = m_services.trash.trash(item.path);
    } else {
        result = FileSystem::removeRecursively(item.path);
    }
    if (!result.ok()) {
        Log::write(u"Ephemora failed to delete "_s + item.path + u": "_s + result.message());
    }
}

void EphemoraStore::markWarningSent(const QString& id)
{
    const qsizetype row = indexOfId(id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& item) { item.fiveMinuteWarningSent = true; });
    saveSoon();
}

// --- Item operations ----------------------------------------------------------------------

void EphemoraStore::removeFromList(const EphemoraItem& item)
{
    removeAllWithId(item.id);
    saveSoon();
}

void EphemoraStore::deleteNow(const EphemoraItem& item)
{
    deleteFileForItem(item);
    removeAllWithId(item.id);
    saveSoon();
}

void EphemoraStore::lockItem(const QString& id)
{
    const qsizetype row = indexOfId(id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& stored) { stored.locked = true; });
    saveSoon();
}

void EphemoraStore::toggleLock(const EphemoraItem& item)
{
    const qsizetype row = indexOfId(item.id);
    if (row < 0) {
        return;
    }
    changeItem(row, [](EphemoraItem& stored) { stored.locked = !stored.locked; });
    saveSoon();
}

void EphemoraStore::updateExpiration(const EphemoraItem& item, qint64 minutes)
{
    const qsizetype row = indexOfId(item.id);
    if (row < 0) {
        return;
    }
    const Timestamp expiresAt = expiryFromNow(std::max<qint64>(minutes, 1), now());
    changeItem(row, [&](EphemoraItem& stored) {
        stored.expiresAt = expiresAt;
        stored.fiveMinuteWarningSent = false;
    });
    saveSoon();
}

void EphemoraStore::open(const EphemoraItem& item)
{
    m_services.desktop.open(item.path);
}

void EphemoraStore::reveal(const EphemoraItem& item)
{
    m_services.desktop.reveal(item.path);
}

void EphemoraStore::copyFilePath(const EphemoraItem& item)
{
    m_services.desktop.copyText(item.path);
}

void EphemoraStore::copyFolderPath(const EphemoraItem& item)
{
    m_services.desktop.copyText(
        FileSystem::isDirectory(item.path) ? item.path : PathNames::parentPath(item.path));
}

// --- Recovery folder ----------------------------------------------------------------------

FsResult EphemoraStore::moveToRecovery(const EphemoraItem& item)
{
    return m_recovery.moveIn(item, settings().recoveryRetentionHours);
}

QString EphemoraStore::uniqueURL(const QString& path) const
{
    return m_recovery.uniqueURL(path);
}

// --- Auto-clean folders -------------------------------------------------------------------

void EphemoraStore::scanAutoCleanFolders()
{
    // A copy: adding files must not change the rules under our feet.
    const EphemoraSettings current = settings();
    if (current.pauseAllCountdowns) {
        return;
    }
    for (const EphemoraAutoCleanFolderRule& rule : current.autoCleanFolders) {
        if (!rule.enabled || rule.folderPath.isEmpty()) {
            continue;
        }
        const QList<CandidatePath> taken = m_scanner.newFiles(rule, m_index);
        if (!taken.isEmpty()) {
            if (rule.applyFileTypeRules) {
                addCheckedPaths(taken, std::nullopt, true);
            } else {
                addCheckedPaths(taken, rule.lifespanMinutes, false);
            }
        }
    }
}

void EphemoraStore::addFileTypeRule()
{
    EphemoraSettings changedSettings = settings();
    changedSettings.fileTypeRules.prepend(EphemoraFileTypeRule::newRule());
    setSettings(changedSettings);
}

void EphemoraStore::removeFileTypeRule(const QUuid& id)
{
    EphemoraSettings changedSettings = settings();
    changedSettings.fileTypeRules.removeIf(
        [&](const EphemoraFileTypeRule& rule) { return rule.id == id; });
    setSettings(changedSettings);
}

void EphemoraStore::addAutoCleanFolder(const QString& folderPath)
{
    EphemoraSettings changedSettings = settings();
    const QString path = PathNames::standardized(folderPath);
    const bool known = std::any_of(
        changedSettings.autoCleanFolders.cbegin(), changedSettings.autoCleanFolders.cend(),
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.folderPath == path; });
    if (!known) {
        changedSettings.autoCleanFolders.prepend(EphemoraAutoCleanFolderRule::newRule(path, now()));
    }
    setSettings(changedSettings);
}

void EphemoraStore::removeAutoCleanFolder(const QUuid& id)
{
    EphemoraSettings changedSettings = settings();
    changedSettings.autoCleanFolders.removeIf(
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.id == id; });
    setSettings(changedSettings);
}

// --- Theme --------------------------------------------------------------------------------

void EphemoraStore::applyAppTheme(EphemoraTheme theme)
{
    m_services.theme.applyTheme(theme);
}

void EphemoraStore::applyCurrentTheme()
{
    applyAppTheme(settings().theme);
}
