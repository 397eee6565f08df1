// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/DesktopServices.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

// Opening, revealing and the clipboard on a freedesktop desktop. Opening goes through the
// default application (xdg-open). Revealing asks the running file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems); with none running it starts the desktop's default
// file manager on the item rather than have the bus start one (activation picks any installed
// file manager, not the user's), and when that fails too it opens the parent folder.
class QtDesktopServices final : public QObject, public DesktopServices {
    Q_OBJECT
public:
    // Hands a location to the desktop's default application.
    using UrlOpener = std::function<void(const QUrl& url)>;
    // Starts a program on its own, not waiting for it; false when it cannot start.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    static constexpr auto fileManagerService = "org.freedesktop.FileManager1";
    static constexpr auto fileManagerPath = "/org/freedesktop/FileManager1";
    static constexpr int defaultRevealTimeoutMs = 4000;

    // Without an opener, QDesktopServices::openUrl is used.
    explicit QtDesktopServices(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                               UrlOpener opener = {}, QObject* parent = nullptr);

    void open(const QString& path) override;
    void reveal(const QString& path) override;
    void copyText(const QString& text) override;

    // How long a file manager may take to answer before the parent folder is opened instead.
    void setRevealTimeout(int milliseconds) { m_revealTimeoutMs = milliseconds; }
    // In place of QProcess::startDetached, for tests.
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

signals:
    // A reveal has been handled, by the file manager or by opening the parent folder.
    void revealFinished(const QString& path, bool shownByFileManager);

private:
    void showItem(const QString& owner, const QString& path, const QByteArray& uri);
    // No file manager runs: the desktop's default one is started on the item.
    void startDefaultFileManager(const QString& path);

    QDBusConnection m_connection;
    UrlOpener m_opener;
    Launcher m_launcher;
    int m_revealTimeoutMs = defaultRevealTimeoutMs;
};
