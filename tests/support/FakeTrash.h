// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/TrashService.h"
#include "core/files/FileSystem.h"
#include "core/files/OpenedEntry.h"

#include <QStringList>

#include <cerrno>
#include <functional>

// Moves trashed paths into one folder and remembers them; can be told to fail.
class FakeTrash final : public TrashService {
public:
    explicit FakeTrash(QString folder = {})
        : m_folder(std::move(folder))
    {
    }

    FsResult trash(const QString& path, TrashedEntry* where = nullptr) override
    {
        if (beforeEachCall) {
            beforeEachCall(trashed.size());
        }
        if (m_failWith != 0) {
            return FsResult::failure(m_failWith);
        }
        if (!FileSystem::exists(path)) {
            return FsResult::failure(ENOENT);
        }
        trashed.append(path);
        if (m_folder.isEmpty()) {
            return FileSystem::removeRecursively(path);
        }
        FileSystem::createDirectories(m_folder);
        const QString target = m_folder + u'/' + QString::number(trashed.size());
        const FsResult moved = FileSystem::move(path, target);
        if (moved.ok() && where) {
            *where = {target, target + QStringLiteral(".info")};
        }
        return moved;
    }

    FsResult restore(const TrashedEntry& entry, const QString& path, QString* placedAt) override
    {
        restored.append(entry.file);
        OpenedEntry source;
        if (FsResult opened = OpenedEntry::openFollowingFolders(entry.file, source); !opened.ok()) {
            return opened;
        }
        return FileSystem::moveBack(source, path, placedAt);
    }

    void failWith(int error) { m_failWith = error; }

    QStringList trashed;
    QStringList restored;
    // Called with the number of paths trashed so far, before each call does anything.
    std::function<void(qsizetype)> beforeEachCall;

private:
    QString m_folder;
    int m_failWith = 0;
};
