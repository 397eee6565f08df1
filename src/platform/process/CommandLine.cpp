// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process/CommandLine.h"

#include "core/files/FileUris.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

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
        QString path = argument;
        if (argument.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
            const std::optional<QString> local = FileUris::localPath(argument);
            if (!local) {
                continue;
            }
            path = *local;
        } else if (!argument.startsWith(u'/') && argument.contains(u"://"_s)) {
            continue;
        }
        paths.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return paths;
}

} // namespace CommandLine
