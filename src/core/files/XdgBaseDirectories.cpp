// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/XdgBaseDirectories.h"

#include <QDir>
#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

namespace {

// A relative value would be taken against whatever the current folder happens to be.
bool usable(const QString& value)
{
    return value.startsWith(u'/');
}

QString homeFolder(const QProcessEnvironment& environment, const QString& name,
                   const QString& fallback)
{
    const QString value = environment.value(name);
    return usable(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

XdgBaseDirectories XdgBaseDirectories::fromEnvironment()
{
    return fromEnvironment(QProcessEnvironment::systemEnvironment(), QDir::homePath());
}

XdgBaseDirectories XdgBaseDirectories::fromEnvironment(const QProcessEnvironment& environment,
                                                       const QString& home)
{
    XdgBaseDirectories folders;
    folders.dataHome =
        homeFolder(environment, u"XDG_DATA_HOME"_s, QDir::cleanPath(home + u"/.local/share"_s));
    folders.configHome =
        homeFolder(environment, u"XDG_CONFIG_HOME"_s, QDir::cleanPath(home + u"/.config"_s));

    const QStringList entries =
        environment.value(u"XDG_DATA_DIRS"_s).split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (usable(entry)) {
            folders.dataDirs.append(QDir::cleanPath(entry));
        }
    }
    // Nothing usable is the same as nothing set.
    if (folders.dataDirs.isEmpty()) {
        folders.dataDirs = {u"/usr/local/share"_s, u"/usr/share"_s};
    }
    return folders;
}
