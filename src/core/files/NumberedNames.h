// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Free names for a file that must not replace one of the same name: "report.pdf", then
// "report-1.pdf", "report-2.pdf"; "Photos", then "Photos-1"; "backup.tar.gz", then
// "backup.tar-1.gz". Used by the Recovery folder and the Trash alike.
namespace NumberedNames {

// The longest name a file system takes, in bytes.
inline constexpr qsizetype maxNameBytes = 255;

// The name to try for number: the name itself for 0, else the numbered form. It is shortened
// when needed so that its UTF-8 form, plus reservedBytes for a suffix the caller adds (the
// Trash's ".trashinfo"), fits in one file-system name: the base loses characters from its end,
// never half of one, and the extension is kept unless it alone is too long.
QString candidate(const QString& name, qint64 number, qsizetype reservedBytes = 0);

} // namespace NumberedNames
