// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection/ClipboardFileList.h"

#include "core/files/FileUris.h"

#include <QMimeData>

namespace {

// The first line of rest, without its line break; rest goes on after it.
QByteArrayView takeLine(QByteArrayView& rest)
{
    const qsizetype end = rest.indexOf('\n');
    const QByteArrayView line = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    return line.trimmed();
}

// PCManFM counts the C string's terminating NUL into the data; read as part of the last URI,
// it would drop the last file of the selection.
QByteArrayView withoutTrailingNuls(QByteArrayView bytes)
{
    while (bytes.endsWith('\0')) {
        bytes.chop(1);
    }
    return bytes;
}

bool isOperation(QByteArrayView line)
{
    return line == "copy" || line == "cut";
}

} // namespace

namespace ClipboardFileList {

QStringList pathsFromCopiedFiles(const QByteArray& bytes)
{
    QByteArrayView rest = withoutTrailingNuls(bytes);
    if (!isOperation(takeLine(rest))) {
        return {};
    }
    return FileUris::localPathsFromUriList(rest);
}

QStringList pathsFromUriList(const QByteArray& bytes)
{
    return FileUris::localPathsFromUriList(withoutTrailingNuls(bytes));
}

QStringList pathsFromNautilusText(const QByteArray& bytes)
{
    QByteArrayView rest = withoutTrailingNuls(bytes);
    if (takeLine(rest) != "x-special/nautilus-clipboard" || !isOperation(takeLine(rest))) {
        return {};
    }
    return FileUris::localPathsFromUriList(rest);
}

QStringList paths(const QMimeData& data)
{
    for (const char* format : {gnomeCopiedFiles, mateCopiedFiles}) {
        const QString name = QLatin1String(format);
        if (data.hasFormat(name)) {
            QStringList result = pathsFromCopiedFiles(data.data(name));
            if (!result.isEmpty()) {
                return result;
            }
        }
    }
    if (data.hasFormat(QLatin1String(uriList))) {
        QStringList result = pathsFromUriList(data.data(QLatin1String(uriList)));
        if (!result.isEmpty()) {
            return result;
        }
    }
    if (data.hasFormat(QLatin1String(plainText))) {
        return pathsFromNautilusText(data.data(QLatin1String(plainText)));
    }
    return {};
}

} // namespace ClipboardFileList
