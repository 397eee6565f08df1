// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// file: URIs of this machine's files: as file managers, the desktop and other programs hand
// them to us, and as we hand paths to them.
namespace FileUris {

// The local path a file URI names: "file:///a%20b", "file://localhost/a%20b" or "file:/a%20b",
// the scheme and "localhost" in any case. Nothing for anything else: another scheme or host, a
// relative path, a query or fragment, a broken escape, an escaped "/" (no name holds one), NUL,
// or a name that is not valid UTF-8.
std::optional<QString> localPath(QByteArrayView uri);
// The same for a URI given as text (its UTF-8 form).
std::optional<QString> localPath(QStringView uri);

// The local paths in a text/uri-list: one URI a line, lines ending in CR LF or LF, lines that
// are empty or start with "#" skipped, each URI trimmed and read with localPath; refused ones
// are left out.
QStringList localPathsFromUriList(QByteArrayView list);

// The file URI of an absolute path: "file://" and the path's bytes with everything but the
// unreserved characters and "/" percent-escaped. Empty when the path cannot name a file
// faithfully (see FileSystem::nativePath).
QByteArray fromLocalPath(const QString& path);

} // namespace FileUris
