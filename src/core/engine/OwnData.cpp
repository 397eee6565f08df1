// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/OwnData.h"

#include "core/files/FileSystem.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The path as given and, when it differs, as it resolves.
QStringList bothForms(const QString& path)
{
    QStringList forms{path};
    if (const std::optional<QString> resolved = FileSystem::resolvePath(path)) {
        if (*resolved != path) {
            forms.append(*resolved);
        }
    }
    return forms;
}

} // namespace

OwnData::OwnData(const QString& dataFolder, const QString& home)
    : m_folders(bothForms(dataFolder))
{
    if (home.startsWith(u'/') && home != u"/"_s) {
        m_homes = bothForms(home);
    }
}

bool OwnData::contains(const QString& path) const
{
    if (path == u"/"_s || m_homes.contains(path)) {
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
