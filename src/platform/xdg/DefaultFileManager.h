// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's default file manager, and how to have it show an item, for the times when no
// file manager owns org.freedesktop.FileManager1: asked through the bus then, the item would
// go to whichever installed file manager D-Bus activation picks, not to the user's.
//
// The default is XFCE's preferred file manager on XFCE (helpers.rc), else the handler of
// inode/directory as the freedesktop.org MIME applications rules choose it: the desktop's own
// mimeapps.list before the common one, configuration before data folders, defaults before added
// associations, and then the installed entries that take the type (mimeinfo.cache, or the
// entries themselves where no cache was written), never an entry that is removed or missing.
class DefaultFileManager {
public:
    // Where the rules look; fromEnvironment() fills it as the XDG base directories say.
    struct Folders {
        QString configHome;
        QStringList configDirs;
        QString dataHome;
        QStringList dataDirs;
        // XDG_CURRENT_DESKTOP, in its order ("ubuntu:GNOME").
        QStringList desktops;
    };
    static Folders fromEnvironment();

    // What to run: a program and its arguments, never through a shell.
    struct Command {
        QString program;
        QStringList arguments;
    };

    explicit DefaultFileManager(Folders folders);

    // The desktop entry id of the default application for the MIME type ("thunar.desktop"),
    // or empty.
    QString defaultApplication(const QString& mimeType) const;
    // The installed file of a desktop entry id, or empty.
    QString entryPath(const QString& id) const;

    // How the default file manager shows the item at path: with the item selected where the
    // file manager can do that from its command line (Nautilus, Dolphin, Caja; Thunar for a
    // file), else its folder opened. None when no
    // file manager is known.
    std::optional<Command> revealCommand(const QString& path) const;

    // The words of a desktop entry's Exec line, unquoted; empty when it is malformed.
    static QStringList execWords(const QString& exec);

private:
    QString xfcePreferredFileManager() const;
    QStringList applicationFolders() const;

    Folders m_folders;
};
