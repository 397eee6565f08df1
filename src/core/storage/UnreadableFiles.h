// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"

#include <QString>

// A data file that exists but cannot be read is kept beside itself, as
// "<name>.unreadable-<UTC time>", before a default value is written over it. Returns the name
// it was kept under, or an empty text when it could not be kept (which is logged). cause says
// why it could not be read, for the log line.
QString keepUnreadableFile(const QString& path, Timestamp now, const QString& cause = {});
