// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileUris.h"

#include "core/files/FileSystem.h"
#include "core/text/HexDigits.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool equalsIgnoringCase(QByteArrayView text, QByteArrayView ascii)
{
    return text.size() == ascii.size() && text.compare(ascii, Qt::CaseInsensitive) == 0;
}

// The path's bytes with its escapes decoded; nothing when it holds a query, a fragment, a
// broken escape or an escaped "/".
std::optional<QByteArray> decodedPath(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        // File managers escape "?" and "#" in names; unescaped, they start a query or fragment
        // and the URI names something other than the plain path.
        if (c == '?' || c == '#') {
            return std::nullopt;
        }
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        if (text.size() - i < 3) {
            return std::nullopt;
        }
        const int high = HexDigits::value(text.at(i + 1));
        const int low = HexDigits::value(text.at(i + 2));
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        const char byte = char(high << 4 | low);
        // Decoded, it would split a name in two and so name another file.
        if (byte == '/') {
            return std::nullopt;
        }
        bytes.append(byte);
        i += 2;
    }
    return bytes;
}

} // namespace

namespace FileUris {

std::optional<QString> localPath(QByteArrayView uri)
{
    constexpr QByteArrayView scheme = "file:";
    if (uri.size() < scheme.size() || !equalsIgnoringCase(uri.first(scheme.size()), scheme)) {
        return std::nullopt;
    }
    QByteArrayView rest = uri.sliced(scheme.size());
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0) {
            return std::nullopt;
        }
        // Only this machine's files: no host, or localhost. Any other would be read as a
        // path of this machine.
        const QByteArrayView host = rest.first(slash);
        if (!host.isEmpty() && !equalsIgnoringCase(host, "localhost")) {
            return std::nullopt;
        }
        rest = rest.sliced(slash);
    }
    if (!rest.startsWith('/')) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = decodedPath(rest);
    if (!bytes) {
        return std::nullopt;
    }
    // Refuses NUL and anything that is not valid UTF-8.
    return FileSystem::pathFromNative(*bytes);
}

std::optional<QString> localPath(QStringView uri)
{
    // A lone surrogate has no UTF-8 form; converting it would name some other file.
    if (!uri.isValidUtf16()) {
        return std::nullopt;
    }
    return localPath(QByteArrayView(uri.toUtf8()));
}

QStringList localPathsFromUriList(QByteArrayView list)
{
    QStringList paths;
    while (!list.isEmpty()) {
        const qsizetype end = list.indexOf('\n');
        QByteArrayView line = end < 0 ? list : list.first(end);
        list = end < 0 ? QByteArrayView() : list.sliced(end + 1);
        line = line.trimmed(); // also the CR of CR LF
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (std::optional<QString> path = localPath(line)) {
            paths.append(*path);
        }
    }
    return paths;
}

QByteArray fromLocalPath(const QString& path)
{
    const std::optional<QByteArray> native = FileSystem::nativePath(path);
    if (!native) {
        return {};
    }
    return "file://" + native->toPercentEncoding("/");
}

} // namespace FileUris
