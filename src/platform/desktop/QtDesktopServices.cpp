// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop/QtDesktopServices.h"

#include "core/base/Log.h"
#include "core/files/FileUris.h"
#include "core/files/PathNames.h"
#include "platform/xdg/DefaultFileManager.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>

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
    m_launcher = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments, QDir::homePath());
    };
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
    // Who runs the file manager now, asked without starting one.
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"GetNameOwner"_s);
    question << QString::fromLatin1(fileManagerService);
    question.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path, uri](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                const QDBusPendingReply<QString> owner = *answer;
                if (owner.isError() || owner.value().isEmpty()) {
                    startDefaultFileManager(path);
                } else {
                    showItem(owner.value(), path, uri);
                }
            });
}

void QtDesktopServices::showItem(const QString& owner, const QString& path, const QByteArray& uri)
{
    // To the owner asked about: if it has gone meanwhile, no other file manager is started.
    QDBusMessage call = QDBusMessage::createMethodCall(
        owner, QLatin1String(fileManagerPath), QLatin1String(fileManagerService), u"ShowItems"_s);
    call.setArguments({QStringList{QString::fromLatin1(uri)}, QString()});
    call.setAutoStartService(false);

    // Never block the main thread on the file manager: it may be slow, or hang.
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

void QtDesktopServices::startDefaultFileManager(const QString& path)
{
    const std::optional<DefaultFileManager::Command> command =
        DefaultFileManager(DefaultFileManager::fromEnvironment()).revealCommand(path);
    if (command && m_launcher(command->program, command->arguments)) {
        emit revealFinished(path, true);
        return;
    }
    if (command) {
        Log::write(u"Ephemora could not start the file manager "_s + command->program);
    }
    open(PathNames::parentPath(path));
    emit revealFinished(path, false);
}

void QtDesktopServices::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text, QClipboard::Clipboard);
    }
}
