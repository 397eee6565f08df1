// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process/CommandLine.h"

#include <QDir>
#include <QUrl>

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
        if (argument.startsWith(u"file:"_s)) {
            const QUrl url(argument);
            // A host would come back as "//host/..." and be read as a path of this machine.
            if (!url.isLocalFile() || !url.host().isEmpty()) {
                continue;
            }
            path = url.toLocalFile();
        } else if (!argument.startsWith(u'/') && argument.contains(u"://"_s)) {
            continue;
        }
        paths.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return paths;
}

} // namespace CommandLine
