// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop/QtDesktopServices.h"

#include "core/files/PathNames.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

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
    m_opener(QUrl::fromLocalFile(path));
}

void QtDesktopServices::reveal(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(fileManagerService), QLatin1String(fileManagerPath),
        QLatin1String(fileManagerService), u"ShowItems"_s);
    // fromLocalFile percent-encodes whatever a URI cannot hold as it stands.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    call.setArguments({QStringList{uri}, QString()});

    // Never block the main thread on the file manager: it may be slow to start, or absent.
    auto* watcher =
        new QDBusPendingCallWatcher(m_connection.asyncCall(call, m_revealTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, path](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                const bool shown = !watcher->isError();
                if (!shown) {
                    m_opener(QUrl::fromLocalFile(PathNames::parentPath(path)));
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
