// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the program keeps its data: the data home ($XDG_DATA_HOME, else ~/.local/share), then
// "Ephemora", with "Recovery" inside it. Every folder accessor creates what is missing (private
// to the user); the file accessors create the data folder but not the file.
class AppPaths {
public:
    explicit AppPaths(QString dataHome);

    // The data home of XdgBaseDirectories::fromEnvironment().
    static AppPaths fromEnvironment();

    const QString& dataHome() const { return m_dataHome; }

    QString dataFolder() const;
    QString recoveryDirectory() const;
    QString settingsPath() const;
    QString statePath() const;
    QString recoveryStatePath() const;
    // The items a pass into the Trash is about to trash, written ahead (see RecoveryArea).
    QString trashPlanPath() const;

    // The Recovery folder's path, without creating anything.
    QString recoveryDirectoryPath() const;

private:
    QString dataDirectoryPath() const;
    QString dataFilePath(const QString& name) const;

    QString m_dataHome;
};
