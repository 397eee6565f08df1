// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process/CommandLine.h"

#include "core/files/FileSystem.h"
#include "core/files/FileUris.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> absolutePath(const QString& argument, const QDir& base)
{
    QString path = argument;
    if (argument.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        const std::optional<QString> local = FileUris::localPath(argument);
        if (!local) {
            return std::nullopt;
        }
        path = *local;
    } else if (!argument.startsWith(u'/') && argument.contains(u"://"_s)) {
        return std::nullopt;
    }
    return QDir::cleanPath(base.absoluteFilePath(path));
}

QString notAdded(const QString& argument, const QString& reason)
{
    return QCoreApplication::translate("CommandLine", "ephemora: \u201c%1\u201d was not added: %2")
        .arg(argument, reason);
}

} // namespace

namespace CommandLine {

QStringList absolutePaths(const QStringList& arguments, const QString& currentFolder)
{
    const QDir base(currentFolder);
    QStringList paths;
    paths.reserve(arguments.size());
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            continue;
        }
        if (std::optional<QString> path = absolutePath(argument, base)) {
            paths.append(*path);
        }
    }
    return paths;
}

Request read(const QStringList& arguments, const QString& currentFolder)
{
    const QDir base(currentFolder);
    Request request;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            continue;
        }
        const std::optional<QString> path = absolutePath(argument, base);
        if (!path) {
            request.refused.append({argument, Refusal::NotLocal});
            continue;
        }
        // The store's own test: something must be there, also behind a link.
        if (FileSystem::kindFollowingLinks(*path) == FileKind::Missing) {
            request.refused.append(
                {argument, FileSystem::exists(*path) ? Refusal::LinkToNone : Refusal::Missing});
            continue;
        }
        request.paths.append(*path);
    }
    return request;
}

Request readPaths(const QStringList& arguments, const QString& currentFolder,
                  const QStringList& notUtf8)
{
    const QDir base(currentFolder);
    Request request;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            request.refused.append({argument, Refusal::Empty});
        } else if (notUtf8.contains(argument)) {
            request.refused.append({argument, Refusal::NotUtf8});
        } else if (const std::optional<QString> path = absolutePath(argument, base)) {
            request.paths.append(*path);
        } else {
            request.refused.append({argument, Refusal::NotLocal});
        }
    }
    return request;
}

QString unusableLine(const Refused& refused)
{
    switch (refused.reason) {
    case Refusal::Empty:
        return QCoreApplication::translate("CommandLine", "ephemora: an empty argument is not a "
                                                          "path");
    case Refusal::NotUtf8:
        return QCoreApplication::translate("CommandLine",
                                           "ephemora: \u201c%1\u201d is not valid UTF-8")
            .arg(refused.argument);
    case Refusal::NotLocal:
    case Refusal::Missing:
    case Refusal::LinkToNone:
        break;
    }
    return QCoreApplication::translate("CommandLine",
                                       "ephemora: \u201c%1\u201d is not a local file")
        .arg(refused.argument);
}

QString refusalLine(const Refused& refused)
{
    switch (refused.reason) {
    case Refusal::Empty:
    case Refusal::NotUtf8:
        return unusableLine(refused);
    case Refusal::NotLocal:
        return notAdded(refused.argument,
                        QCoreApplication::translate("CommandLine", "it is not a local file"));
    case Refusal::LinkToNone:
        return notAdded(refused.argument,
                        QCoreApplication::translate("CommandLine", "it is a link to nothing"));
    case Refusal::Missing:
        break;
    }
    return notAdded(refused.argument,
                    QCoreApplication::translate("CommandLine", "no such file or folder"));
}

QString ownDataLine(const QString& path)
{
    return notAdded(path, QCoreApplication::translate("CommandLine", "it is Ephemora's own data"));
}

} // namespace CommandLine
