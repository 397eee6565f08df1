// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection/ClipboardFileList.h"

#include "core/files/FileSystem.h"
#include "core/text/HexDigits.h"

#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<QByteArray> lines(const QByteArray& bytes)
{
    QList<QByteArray> result = bytes.split('\n');
    for (QByteArray& line : result) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return result;
}

// The URI lines after a header: empty lines and comments skipped, anything but a local file
// left out.
QStringList pathsFromLines(const QList<QByteArray>& uriLines, qsizetype first)
{
    QStringList result;
    for (qsizetype i = first; i < uriLines.size(); ++i) {
        const QByteArray line = uriLines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (std::optional<QString> path = ClipboardFileList::localPath(line)) {
            result.append(*path);
        }
    }
    return result;
}

bool isOperation(const QByteArray& line)
{
    const QByteArray word = line.trimmed();
    return word == "copy" || word == "cut";
}

// Strict percent-decoding: a '%' not followed by two hex digits makes the text unusable.
std::optional<QByteArray> percentDecoded(QByteArrayView text)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '%') {
            result.append(c);
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigits::value(text.at(i + 1));
        const int low = HexDigits::value(text.at(i + 2));
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        result.append(char(high * 16 + low));
        i += 2;
    }
    return result;
}

} // namespace

namespace ClipboardFileList {

std::optional<QString> localPath(QByteArrayView uri)
{
    constexpr QByteArrayView scheme = "file:";
    if (uri.size() < scheme.size() ||
        uri.first(scheme.size()).toByteArray().toLower() != scheme.toByteArray()) {
        return std::nullopt;
    }
    QByteArrayView rest = uri.sliced(scheme.size());
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0) {
            return std::nullopt;
        }
        // Only this machine's files: no host, or localhost.
        const QByteArray host = rest.first(slash).toByteArray().toLower();
        if (!host.isEmpty() && host != "localhost") {
            return std::nullopt;
        }
        rest = rest.sliced(slash);
    }
    if (!rest.startsWith('/')) {
        return std::nullopt;
    }
    // A query or fragment would make the URI name something other than the plain path; file
    // managers percent-encode '?' and '#' in names.
    if (rest.contains('?') || rest.contains('#')) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = percentDecoded(rest);
    if (!bytes || bytes->contains('\0')) {
        return std::nullopt;
    }
    return FileSystem::pathFromNative(*bytes);
}

QStringList pathsFromCopiedFiles(const QByteArray& bytes)
{
    const QList<QByteArray> all = lines(bytes);
    if (all.isEmpty() || !isOperation(all.first())) {
        return {};
    }
    return pathsFromLines(all, 1);
}

QStringList pathsFromUriList(const QByteArray& bytes)
{
    return pathsFromLines(lines(bytes), 0);
}

QStringList pathsFromNautilusText(const QByteArray& bytes)
{
    const QList<QByteArray> all = lines(bytes);
    if (all.size() < 2 || all.at(0).trimmed() != "x-special/nautilus-clipboard" ||
        !isOperation(all.at(1))) {
        return {};
    }
    return pathsFromLines(all, 2);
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
