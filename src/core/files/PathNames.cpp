// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/PathNames.h"

#include <QDir>
#include <QList>

namespace {

// The path without trailing separators, keeping a lone "/".
QStringView withoutTrailingSlashes(QStringView path)
{
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/') {
        --end;
    }
    return path.first(end);
}

QStringView lastComponentView(QStringView name)
{
    name = withoutTrailingSlashes(name);
    return name.sliced(name.lastIndexOf(u'/') + 1);
}

// Index of the dot that starts the extension within name, or -1.
qsizetype extensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1) {
        return -1;
    }
    return dot;
}

} // namespace

namespace PathNames {

QString lastComponent(const QString& path)
{
    const QStringView trimmed = withoutTrailingSlashes(path);
    if (trimmed == u"/") {
        return trimmed.toString();
    }
    return lastComponentView(trimmed).toString();
}

QString parentPath(const QString& path)
{
    QStringView trimmed = withoutTrailingSlashes(path);
    if (trimmed == u"/") {
        return trimmed.toString();
    }
    qsizetype slash = trimmed.lastIndexOf(u'/');
    if (slash < 0) {
        return {};
    }
    while (slash > 0 && trimmed[slash - 1] == u'/') {
        --slash;
    }
    if (slash == 0) {
        return QStringLiteral("/");
    }
    return trimmed.first(slash).toString();
}

QStringView extension(QStringView name)
{
    const QStringView component = lastComponentView(name);
    const qsizetype dot = extensionDot(component);
    return dot < 0 ? QStringView() : component.sliced(dot + 1);
}

QStringView baseName(QStringView name)
{
    const QStringView component = lastComponentView(name);
    const qsizetype dot = extensionDot(component);
    return dot < 0 ? component : component.first(dot);
}

bool isStandard(QStringView path)
{
    if (!path.startsWith(u'/')) {
        return false;
    }
    if (path.size() == 1) {
        return true;
    }
    if (path.endsWith(u'/')) {
        return false;
    }
    // No component is empty, "." or "..". Only a separator followed by another or by a dot can
    // start one: each expiry pass asks this of every path, so one quick sweep for those first.
    const char16_t* chars = path.utf16();
    const qsizetype size = path.size();
    unsigned suspicious = 0;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        suspicious |= unsigned(chars[i] == u'/') &
                      (unsigned(chars[i + 1] == u'/') | unsigned(chars[i + 1] == u'.'));
    }
    if (suspicious == 0) {
        return true;
    }
    qsizetype start = 1;
    for (qsizetype i = 1; i <= size; ++i) {
        if (i < size && chars[i] != u'/') {
            continue;
        }
        const qsizetype length = i - start;
        const bool dots = length <= 2 && length > 0 && chars[start] == u'.' &&
                          (length == 1 || chars[start + 1] == u'.');
        if (length == 0 || dots) {
            return false;
        }
        start = i + 1;
    }
    return true;
}

QString standardized(const QString& path)
{
    if (isStandard(path)) {
        return path;
    }
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;

    QList<QStringView> parts;
    for (const QStringView part : QStringView(absolute).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".") {
            continue;
        }
        if (part == u"..") {
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty()) {
        return QStringLiteral("/");
    }

    QString result;
    qsizetype length = 0;
    for (const QStringView part : parts) {
        length += part.size() + 1;
    }
    result.reserve(length);
    for (const QStringView part : parts) {
        result += u'/';
        result += part;
    }
    return result;
}

} // namespace PathNames
