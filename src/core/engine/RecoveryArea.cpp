// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/RecoveryArea.h"

#include "core/desktop/Clock.h"
#include "core/desktop/Log.h"
#include "core/files/PathNames.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"

#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

RecoveryArea::RecoveryArea(AppPaths paths, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_clock(clock)
{
    // The timer belongs to the area: a save pending when it goes away never runs.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &RecoveryArea::saveNow);
}

void RecoveryArea::load()
{
    if (auto loaded = DataFile::load(m_paths.recoveryStateURL(), m_clock.now(),
                                     [](QByteArrayView json, QString* error) {
                                         return EphemoraJson::decodeRecoveryItems(json, error);
                                     })) {
        m_records = std::move(*loaded);
        rebuildIndex();
        return;
    }
    saveNow();
}

void RecoveryArea::saveSoon()
{
    m_saveTimer.start();
}

void RecoveryArea::saveNow()
{
    m_saveTimer.stop();
    const FsResult written = FileSystem::writeAtomically(
        m_paths.recoveryStateURL(), EphemoraJson::encodeRecoveryItems(m_records));
    if (!written.ok()) {
        Log::write(u"Ephemora recovery save failed: "_s + written.message());
    }
    emit saved(written.ok());
}

void RecoveryArea::rebuildIndex()
{
    m_heldPaths.clear();
    m_heldPaths.reserve(m_records.size());
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        m_heldPaths.insert(record.recoveryPath);
    }
}

bool RecoveryArea::purgeExpired()
{
    const Timestamp purgeTime = m_clock.now();
    QList<EphemoraRecoveryItem> kept;
    kept.reserve(m_records.size());
    bool purged = false;
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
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
        return false;
    }
    m_records = std::move(kept);
    rebuildIndex();
    emit changed();
    saveSoon();
    return true;
}

bool RecoveryArea::isInsideRecoveryFolder(const QString& path) const
{
    // Only the standard form: the kernel resolves "link/.." through the link, so a path that
    // merely tidies up to one inside the folder may name a file anywhere.
    if (PathNames::standardized(path) != path) {
        return false;
    }
    return PathNames::parentPath(path) == m_paths.recoveryDirectoryPath();
}

FsResult RecoveryArea::moveIn(const EphemoraItem& item, qint64 retentionHours)
{
    const QString folder = m_paths.recoveryDirectory();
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
    const Timestamp movedAt = m_clock.now();
    EphemoraRecoveryItem record;
    record.id = QUuid::createUuid();
    record.originalPath = item.path;
    record.recoveryPath = target;
    record.displayName = item.displayName;
    record.deletedAt = movedAt;
    record.purgeAfter = movedAt + std::chrono::hours(std::max<qint64>(retentionHours, 1));
    m_heldPaths.insert(target);
    m_records.append(std::move(record));
    emit changed();
    return FsResult::success();
}

QString RecoveryArea::uniqueURL(const QString& path) const
{
    // A name is taken when something is on the disk there, or when a record still holds it: a
    // file the user took out of the Recovery folder by hand leaves its record behind, and that
    // record's purge must never hit a newcomer of the same name.
    const auto taken = [&](const QString& candidate) {
        return m_heldPaths.contains(candidate) || FileSystem::exists(candidate);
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
