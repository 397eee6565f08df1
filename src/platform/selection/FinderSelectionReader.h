// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// The files selected in the file manager, as absolute paths. On X11, when the active window is
// a file manager we know, it is asked to copy its selection (the hot key's keys released
// first), the copied file list is read and the user's clipboard is put back as it was.
// Otherwise a file list already on the clipboard serves.
namespace FinderSelectionReader {

// Possibly empty; never fails towards the caller: a failure is logged and gives an empty list.
QStringList selectedFileURLs();

} // namespace FinderSelectionReader
