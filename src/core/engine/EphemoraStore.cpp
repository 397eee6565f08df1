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
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"
#include "core/storage/UnreadableFiles.h"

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
{
    // The timers belong to the store: a save pending when it goes away never runs.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &EphemoraStore::saveNow);
    m_recoverySaveTimer.setSingleShot(true);
    m_recoverySaveTimer.setInterval(recoverySaveDelay);
    connect(&m_recoverySaveTimer, &QTimer::timeout, this, &EphemoraStore::saveRecoveryNow);

    m_settingsStore.setSettings(EphemoraSettings::sanitize(m_settingsStore.settings()));
    connect(&m_settingsStore, &SettingsStore::settingsChanged, this,
            [this](const EphemoraSettings& settings) {
                applyAppTheme(settings.theme);
                emit settingsChanged();
                emit changed();
            });
    applyAppTheme(settings().theme);
    loadItems();
    loadRecoveryItems();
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
    const ReadResult read = FileSystem::readAll(path);
    if (read.ok()) {
        if (auto decoded = EphemoraJson::decodeItems(read.data)) {
            m_items = std::move(*decoded);
            rebuildIndexes();
            return;
        }
    }
    if (!read.missing()) {
        keepUnreadableFile(path, now());
    }
    const FsResult written = FileSystem::writeAtomically(path, EphemoraJson::encodeItems({}));
    if (!written.ok()) {
        Log::write(u"Ephemora state save failed: "_s + written.message());
    }
}

void EphemoraStore::loadRecoveryItems()
{
    const QString path = m_settingsStore.paths().recoveryStateURL();
    const ReadResult read = FileSystem::readAll(path);
    if (read.ok()) {
        if (auto decoded = EphemoraJson::decodeRecoveryItems(read.data)) {
            m_recoveryItems = std::move(*decoded);
            rebuildRecoveryIndex();
            return;
        }
    }
    if (!read.missing()) {
        keepUnreadableFile(path, now());
    }
    saveRecoveryNow();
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
    m_recoverySaveTimer.start();
}

void EphemoraStore::saveRecoveryNow()
{
    m_recoverySaveTimer.stop();
    const FsResult written =
        FileSystem::writeAtomically(m_settingsStore.paths().recoveryStateURL(),
                                    EphemoraJson::encodeRecoveryItems(m_recoveryItems));
    if (!written.ok()) {
        Log::write(u"Ephemora recovery save failed: "_s + written.message());
    }
    emit recoverySaved(written.ok());
}

void EphemoraStore::purgeExpiredRecovery()
{
    const Timestamp purgeTime = now();
    QList<EphemoraRecoveryItem> kept;
    kept.reserve(m_recoveryItems.size());
    bool purged = false;
    for (const EphemoraRecoveryItem& record : std::as_const(m_recoveryItems)) {
        if (record.purgeAfter > purgeTime) {
            kept.append(record);
            continue;
        }
        purged = true;
        // Only what we moved into the Recovery folder is ever deleted from it; a record that
        // points elsewhere is dropped and its path left alone.
        if (isInsideRecoveryFolder(record.recoveryPath)) {
            FileSystem::removeRecursively(record.recoveryPath);
        } else {
            Log::write(u"Ephemora dropped a recovery record outside the Recovery folder: "_s +
                       record.recoveryPath);
        }
    }
    if (!purged) {
        return;
    }
    m_recoveryItems = std::move(kept);
    rebuildRecoveryIndex();
    emit recoveryItemsChanged();
    emit changed();
    saveRecoverySoon();
}

bool EphemoraStore::isInsideRecoveryFolder(const QString& path) const
{
    // Only the standard form: the kernel resolves "link/.." through the link, so a path that
    // merely tidies up to one inside the folder may name a file anywhere.
    if (PathNames::standardized(path) != path) {
        return false;
    }
    return PathNames::parentPath(path) == m_settingsStore.paths().recoveryDirectoryPath();
}

// --- Indexes and change notification ------------------------------------------------------

void EphemoraStore::rebuildIndexes()
{
    m_rowByPath.clear();
    m_rowById.clear();
    m_rowByPath.reserve(m_items.size());
    m_rowById.reserve(m_items.size());
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const EphemoraItem& item = m_items.at(row);
        // Only the first row of a path or id counts: operations act on the first match.
        QByteArray pathKey = item.path.toUtf8();
        if (!m_rowByPath.contains(pathKey)) {
            m_rowByPath.insert(std::move(pathKey), row);
        }
        if (!m_rowById.contains(item.id)) {
            m_rowById.insert(item.id, row);
        }
    }
}

void EphemoraStore::rebuildRecoveryIndex()
{
    m_heldRecoveryPaths.clear();
    m_heldRecoveryPaths.reserve(m_recoveryItems.size());
    for (const EphemoraRecoveryItem& record : std::as_const(m_recoveryItems)) {
        m_heldRecoveryPaths.insert(record.recoveryPath);
    }
}

qsizetype EphemoraStore::indexOfId(const QString& id) const
{
    return m_rowById.value(id, -1);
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
        rebuildIndexes();
        emit itemsReset();
    } else {
        // From the back, so that the rows of the runs still to go keep their numbers.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            emit itemsAboutToBeRemoved(run->first, run->second);
            m_items.remove(run->first, run->second - run->first + 1);
            emit itemsRemoved(run->first, run->second);
        }
        rebuildIndexes();
    }
    emit changed();
}

void EphemoraStore::removeAllWithId(const QString& id)
{
    if (!m_rowById.contains(id)) {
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
    QList<CheckedPath> present;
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

void EphemoraStore::addCheckedPaths(const QList<CheckedPath>& paths,
                                    std::optional<qint64> fixedLifespan, bool applyFileTypeRules)
{
    if (paths.isEmpty()) {
        return;
    }
    const Timestamp addedAt = now();
    const qsizetype firstNewRow = m_items.size();
    const FileTypeMatcher rules(settings().fileTypeRules);
    m_rowByPath.reserve(m_items.size() + paths.size());
    m_rowById.reserve(m_items.size() + paths.size());
    QList<EphemoraItem> appended;
    for (const CheckedPath& entry : paths) {
        qint64 lifespan = settings().defaultExpirationMinutes;
        if (fixedLifespan) {
            lifespan = *fixedLifespan;
        } else if (applyFileTypeRules && !entry.isDirectory) {
            lifespan = lifespanFor(entry.path, rules);
        }
        lifespan = std::max<qint64>(lifespan, 1);
        const Timestamp expiresAt = expiryFromNow(lifespan, addedAt);

        QByteArray key = entry.utf8.isEmpty() ? entry.path.toUtf8() : entry.utf8;
        const auto found = m_rowByPath.constFind(key);
        if (found != m_rowByPath.cend()) {
            // Already on the list (or earlier in this call): restart its countdown only.
            const qsizetype row = found.value();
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
        const qsizetype row = firstNewRow + appended.size();
        m_rowByPath.insert(std::move(key), row);
        if (!m_rowById.contains(item.id)) {
            m_rowById.insert(item.id, row);
        }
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

qint64 EphemoraStore::lifespanFor(const QString& path) const
{
    return lifespanFor(path, FileTypeMatcher(settings().fileTypeRules));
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
    const QString folder = m_settingsStore.paths().recoveryDirectory();
    // The name comes from the state file: one that could climb out of the Recovery folder is
    // replaced by the last component of the item's path.
    QString name = item.displayName;
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/')) {
        name = PathNames::lastComponent(item.path);
    }
    if (name.isEmpty() || name == u"."_s || name == u".."_s) {
        name = u"item"_s;
    }
    FsResult moved;
    QString target;
    // uniqueURL finds a free name; if something takes it before the move, try the next one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        target = uniqueURL(folder + u'/' + name);
        moved = FileSystem::move(item.path, target);
        if (moved.error != EEXIST) {
            break;
        }
    }
    if (!moved.ok()) {
        return moved;
    }
    const Timestamp movedAt = now();
    const qint64 retentionHours = std::max<qint64>(settings().recoveryRetentionHours, 1);
    EphemoraRecoveryItem record;
    record.id = QUuid::createUuid();
    record.originalPath = item.path;
    record.recoveryPath = target;
    record.displayName = item.displayName;
    record.deletedAt = movedAt;
    record.purgeAfter = movedAt + std::chrono::hours(retentionHours);
    m_heldRecoveryPaths.insert(target);
    m_recoveryItems.append(std::move(record));
    emit recoveryItemsChanged();
    emit changed();
    return FsResult::success();
}

QString EphemoraStore::uniqueURL(const QString& path) const
{
    // A name is taken when something is on the disk there, or when a record still holds it: a
    // file the user took out of the Recovery folder by hand leaves its record behind, and that
    // record's purge must never hit a newcomer of the same name.
    const auto taken = [&](const QString& candidate) {
        return m_heldRecoveryPaths.contains(candidate) || FileSystem::exists(candidate);
    };
    if (!taken(path)) {
        return path;
    }
    const QString folder = PathNames::parentPath(path);
    const QString name = PathNames::lastComponent(path);
    const QString base = PathNames::baseName(name).toString();
    const QString extension = PathNames::extension(name).toString();
    const QString prefix = (folder == u"/"_s ? QString() : folder) + u'/' + base + u'-';
    for (qint64 number = 1;; ++number) {
        QString candidate = prefix + QString::number(number);
        if (!extension.isEmpty()) {
            candidate += u'.' + extension;
        }
        if (!taken(candidate)) {
            return candidate;
        }
    }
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
        const QString folder = PathNames::standardized(rule.folderPath);
        DirectoryReader reader(folder);
        if (!reader.isOpen()) {
            continue;
        }
        const QString textPrefix = folder == u"/"_s ? folder : folder + u'/';
        const QByteArray prefix = textPrefix.toUtf8();
        QByteArray candidate = prefix;
        QList<CheckedPath> taken;
        DirectoryReader::Entry entry;
        while (reader.next(entry)) {
            // Only plain files: never a folder (packages are folders too), never a link (its
            // target is not in the watched folder), never a socket or device.
            if (entry.kind != FileKind::File) {
                continue;
            }
            // The name is looked up before anything else is asked of the disk, so that files
            // already on the list cost nothing more.
            candidate.resize(prefix.size());
            candidate.append(entry.name.data(), entry.name.size());
            if (m_rowByPath.contains(candidate)) {
                continue;
            }
            if (!rule.includeExistingFiles) {
                const std::optional<Timestamp> created = reader.birthTime(entry);
                if (!created || *created < rule.createdAt) {
                    continue;
                }
            }
            // Only the name is decoded: the folder's part of the path is known text.
            const std::optional<QString> name = FileSystem::pathFromNative(entry.name);
            if (!name) {
                if (!m_reportedNames.contains(candidate)) {
                    m_reportedNames.insert(QByteArray(candidate.constData(), candidate.size()));
                    Log::write(u"Ephemora skipped a file whose name is not valid UTF-8 in "_s +
                               folder);
                }
                continue;
            }
            // A copy of its own: candidate stays unshared, so the next entry reuses its buffer.
            taken.append({textPrefix + *name, false,
                          QByteArray(candidate.constData(), candidate.size()), *name});
        }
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
