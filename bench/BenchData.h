// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The data the benchmarks run on: many empty files, and data folders that list them.

#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/storage/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace BenchData {

// count empty files named prefix0.suffix, prefix1.suffix... in folder (made if missing), last
// changed at modified when given; their paths.
inline QStringList makeEmptyFiles(const QString& folder, int count, const QByteArray& prefix,
                                  const QByteArray& suffix,
                                  std::optional<time_t> modified = std::nullopt)
{
    QDir().mkpath(folder);
    const QByteArray base = QFile::encodeName(folder) + '/' + prefix;
    const struct timespec times[2] = {{modified.value_or(0), 0}, {modified.value_or(0), 0}};
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = base + QByteArray::number(i) + '.' + suffix;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 || (modified && ::futimens(fd, times) != 0)) {
            qFatal("cannot create %s", path.constData());
        }
        ::close(fd);
        paths.append(QString::fromUtf8(path));
    }
    return paths;
}

// A data home whose state file lists every path, added at addedAt, expiring at expiresAt.
inline void writeStateFile(const QString& dataHome, const QStringList& paths, Timestamp addedAt,
                           Timestamp expiresAt)
{
    QList<EphemoraItem> items;
    items.reserve(paths.size());
    for (const QString& path : paths) {
        EphemoraItem item;
        item.id = EphemoraItem::newId();
        item.path = path;
        item.displayName = path.section(u'/', -1);
        item.addedAt = addedAt;
        item.expiresAt = expiresAt;
        items.append(std::move(item));
    }
    QDir().mkpath(dataHome + QStringLiteral("/Ephemora"));
    FileSystem::writeAtomically(dataHome + QStringLiteral("/Ephemora/state.json"),
                                EphemoraJson::encodeItems(items));
}

} // namespace BenchData
