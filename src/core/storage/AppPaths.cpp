// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/AppPaths.h"

#include "core/files/FileSystem.h"
#include "core/files/XdgBaseDirectories.h"

using namespace Qt::Literals::StringLiterals;

AppPaths::AppPaths(QString dataHome)
    : m_dataHome(std::move(dataHome))
{
}

AppPaths AppPaths::fromEnvironment()
{
    return AppPaths(XdgBaseDirectories::fromEnvironment().dataHome);
}

QString AppPaths::dataDirectoryPath() const
{
    return m_dataHome + u"/Ephemora"_s;
}

QString AppPaths::dataFolder() const
{
    // A folder that cannot be created is not reported here: the read or write that follows
    // fails and reports it.
    const QString path = dataDirectoryPath();
    if (!FileSystem::exists(path)) {
        FileSystem::createDirectories(path, 0700);
    }
    return path;
}

QString AppPaths::recoveryDirectoryPath() const
{
    return dataDirectoryPath() + u"/Recovery"_s;
}

QString AppPaths::recoveryDirectory() const
{
    dataFolder();
    const QString path = recoveryDirectoryPath();
    if (!FileSystem::exists(path)) {
        FileSystem::createDirectories(path, 0700);
    }
    return path;
}

QString AppPaths::dataFilePath(const QString& name) const
{
    return dataFolder() + u'/' + name;
}

QString AppPaths::settingsPath() const
{
    return dataFilePath(u"settings.json"_s);
}

QString AppPaths::statePath() const
{
    return dataFilePath(u"state.json"_s);
}

QString AppPaths::recoveryStatePath() const
{
    return dataFilePath(u"recovery.json"_s);
}

QString AppPaths::trashPlanPath() const
{
    return dataFilePath(u"trashing.json"_s);
}
