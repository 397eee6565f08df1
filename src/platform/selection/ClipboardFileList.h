// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

class QMimeData;

// Reads the list of files that a file manager left on the clipboard.
namespace ClipboardFileList {

// The formats file managers use, most specific first.
inline constexpr auto gnomeCopiedFiles = "x-special/gnome-copied-files";
inline constexpr auto mateCopiedFiles = "x-special/mate-copied-files";
inline constexpr auto uriList = "text/uri-list";
inline constexpr auto plainText = "text/plain";

// The local paths of the file URIs in the first file list found among the clipboard's formats,
// in order; what FileUris::localPath refuses is left out. Empty when the clipboard holds no file
// list.
QStringList paths(const QMimeData& data);

// The formats, each on its own; empty when the bytes are not of that form.
QStringList pathsFromCopiedFiles(const QByteArray& bytes);  // "copy\nfile://..." or "cut\n..."
QStringList pathsFromUriList(const QByteArray& bytes);      // FileUris::localPathsFromUriList
QStringList pathsFromNautilusText(const QByteArray& bytes); // "x-special/nautilus-clipboard\n..."

} // namespace ClipboardFileList
