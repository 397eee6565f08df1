// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/DesktopServices.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

// Opening, revealing and the clipboard on a freedesktop desktop. Opening goes through the
// default application (xdg-open); revealing asks the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems) and, when none answers, opens the parent folder.
class QtDesktopServices final : public QObject, public DesktopServices {
    Q_OBJECT
public:
    // Hands a location to the desktop's default application.
    using UrlOpener = std::function<void(const QUrl& url)>;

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

signals:
    // A reveal has been handled, by the file manager or by opening the parent folder.
    void revealFinished(const QString& path, bool shownByFileManager);

private:
    QDBusConnection m_connection;
    UrlOpener m_opener;
    int m_revealTimeoutMs = defaultRevealTimeoutMs;
};
