// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/UnreadableFiles.h"

#include "core/base/Log.h"
#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// 20260301T100000Z: sorts by time and holds no character a file manager would trip over.
QString compactUtcTime(Timestamp now)
{
    QString text = QString::fromLatin1(Timestamps::toIso(now));
    text.remove(u'-');
    text.remove(u':');
    return text;
}

} // namespace

QString keepUnreadableFile(const QString& path, Timestamp now, const QString& cause)
{
    const QString because = cause.isEmpty() ? QString() : u" ("_s + cause + u')';
    const QString base = path + u".unreadable-"_s + compactUtcTime(now);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = attempt == 0 ? base : base + u'-' + QString::number(attempt);
        const FsResult moved = FileSystem::move(path, target);
        if (moved.ok()) {
            Log::write(u"Ephemora kept the unreadable file %1 as %2%3"_s.arg(
                PathNames::lastComponent(path), PathNames::lastComponent(target), because));
            return target;
        }
        if (moved.error != EEXIST) {
            Log::write(
                u"Ephemora could not keep the unreadable file %1: %2"_s.arg(path, moved.message()));
            return {};
        }
    }
    Log::write(u"Ephemora could not keep the unreadable file %1: no free name"_s.arg(path));
    return {};
}
