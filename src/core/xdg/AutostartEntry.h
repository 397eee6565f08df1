// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Start at login: an XDG autostart entry named after the application id in
// $XDG_CONFIG_HOME/autostart. The entry's presence is the whole state; nothing is kept in the
// settings, so removing the file by hand turns the option off as well.
class AutostartEntry {
public:
    AutostartEntry(QString configHome, QString applicationId);

    static AutostartEntry fromEnvironment();

    QString path() const;
    bool isEnabled() const;

    // Writes the entry (atomically) unless one is there already; true when one is there after.
    bool enable(const QString& programPath) const;
    // True when no entry is left.
    bool disable() const;

    // The entry's text. A program path that an Exec line cannot carry (control characters) is
    // replaced by the plain program name, found on PATH at login.
    static QString entryText(const QString& programPath, const QString& applicationId);
    // One Exec argument, quoted and escaped as desktop entries require.
    static QString execArgument(const QString& argument);

private:
    QString m_configHome;
    QString m_applicationId;
};
