// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop/QtDesktopServices.h"

#include "core/files/FileUris.h"
#include "core/files/PathNames.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// The URI as the opener takes it; what fromLocalPath wrote, QUrl reads back unchanged.
QUrl urlOf(const QByteArray& uri)
{
    return QUrl::fromEncoded(uri, QUrl::StrictMode);
}

} // namespace

QtDesktopServices::QtDesktopServices(const QDBusConnection& connection, UrlOpener opener,
                                     QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_opener(std::move(opener))
{
    if (!m_opener) {
        m_opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
}

void QtDesktopServices::open(const QString& path)
{
    const QByteArray uri = FileUris::fromLocalPath(path);
    if (!uri.isEmpty()) {
        m_opener(urlOf(uri));
    }
}

void QtDesktopServices::reveal(const QString& path)
{
    const QByteArray uri = FileUris::fromLocalPath(path);
    if (uri.isEmpty()) {
        // No file manager could be told where it is; its folder is the best we can do.
        open(PathNames::parentPath(path));
        emit revealFinished(path, false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(fileManagerService), QLatin1String(fileManagerPath),
        QLatin1String(fileManagerService), u"ShowItems"_s);
    call.setArguments({QStringList{QString::fromLatin1(uri)}, QString()});

    // Never block the main thread on the file manager: it may be slow to start, or absent.
    auto* watcher =
        new QDBusPendingCallWatcher(m_connection.asyncCall(call, m_revealTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, path](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                const bool shown = !watcher->isError();
                if (!shown) {
                    open(PathNames::parentPath(path));
                }
                emit revealFinished(path, shown);
            });
}

void QtDesktopServices::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text, QClipboard::Clipboard);
    }
}
