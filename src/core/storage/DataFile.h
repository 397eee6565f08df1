// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/base/Log.h"
#include "core/files/FileSystem.h"
#include "core/model/Timestamp.h"
#include "core/storage/UnreadableFiles.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace DataFile {

// Reads a data file whole and decodes it with decode(bytes, &error). Nothing comes back when
// the file is missing, cannot be read or does not decode; in the last two cases it is kept
// aside first, so that the default the caller then writes over it loses nothing.
template <class Decode>
auto load(const QString& path, Timestamp now, Decode&& decode)
    -> decltype(decode(QByteArrayView(), static_cast<QString*>(nullptr)))
{
    const ReadResult read = FileSystem::readAll(path);
    QString cause;
    if (read.ok()) {
        if (auto decoded = decode(QByteArrayView(read.data), &cause)) {
            return decoded;
        }
    } else {
        cause = read.status.message();
    }
    if (!read.missing()) {
        keepUnreadableFile(path, now, cause);
    }
    return std::nullopt;
}

// Writes a data file atomically; a failure is logged as one line beginning with failurePrefix
// ("Ephemora state save failed: ").
inline FsResult save(const QString& path, QByteArrayView bytes, const QString& failurePrefix)
{
    const FsResult written = FileSystem::writeAtomically(path, bytes);
    if (!written.ok()) {
        Log::write(failurePrefix + written.message());
    }
    return written;
}

} // namespace DataFile
