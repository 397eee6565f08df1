// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/OwnData.h"

#include "core/files/FileSystem.h"

using namespace Qt::Literals::StringLiterals;

OwnData::OwnData(const QString& dataFolder)
{
    m_folders.append(dataFolder);
    if (const std::optional<QString> resolved = FileSystem::resolvePath(dataFolder)) {
        if (*resolved != dataFolder) {
            m_folders.append(*resolved);
        }
    }
}

bool OwnData::contains(const QString& path) const
{
    if (path == u"/"_s) {
        return true;
    }
    for (const QString& folder : m_folders) {
        const bool inside = path.size() > folder.size() && path.startsWith(folder) &&
                            path.at(folder.size()) == u'/';
        const bool holding = folder.size() > path.size() && folder.startsWith(path) &&
                             folder.at(path.size()) == u'/';
        if (path == folder || inside || holding) {
            return true;
        }
    }
    return false;
}
