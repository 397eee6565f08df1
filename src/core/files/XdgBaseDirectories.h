// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QProcessEnvironment;

// The XDG base folders: the user's data and configuration, and the shared data folders. A
// variable that is unset, empty or not an absolute path is ignored and its default used, as
// the base directory rules ask; in $XDG_DATA_DIRS each relative entry is ignored on its own.
struct XdgBaseDirectories {
    QString dataHome;     // $XDG_DATA_HOME, else ~/.local/share
    QString configHome;   // $XDG_CONFIG_HOME, else ~/.config
    QStringList dataDirs; // $XDG_DATA_DIRS, else /usr/local/share and /usr/share

    // Read from this process's environment, with QDir::homePath() as the home folder.
    static XdgBaseDirectories fromEnvironment();
    static XdgBaseDirectories fromEnvironment(const QProcessEnvironment& environment,
                                              const QString& home);
};
