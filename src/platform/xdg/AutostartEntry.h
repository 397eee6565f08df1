// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/StartAtLoginService.h"

#include <QString>

// Start at login as an XDG autostart entry named after the application id in
// $XDG_CONFIG_HOME/autostart. The entry's presence is the whole state, whoever wrote it.
class AutostartEntry final : public StartAtLoginService {
public:
    // The option the entry runs the program with, so that it knows it was started at login.
    static constexpr auto loginOption = "--autostart";

    // programPath is what the entry runs: the program's own absolute path.
    AutostartEntry(QString configHome, QString applicationId, QString programPath);

    QString path() const;
    bool isEnabled() const override;

    // Writes the entry (atomically) unless one is there already; true when one is there after.
    bool enable() override;
    // True when no entry is left.
    bool disable() override;

    // The entry's text. A program path that an Exec line cannot carry (control characters) is
    // replaced by the plain program name, found on PATH at login.
    static QString entryText(const QString& programPath, const QString& applicationId);
    // One Exec argument, quoted and escaped as desktop entries require.
    static QString execArgument(const QString& argument);

private:
    QString m_configHome;
    QString m_applicationId;
    QString m_programPath;
};
