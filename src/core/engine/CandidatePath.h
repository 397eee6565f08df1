// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// A path about to be put on a countdown: standardized, and something was there a moment ago.
struct CandidatePath {
    QString path;
    bool isDirectory = false;
    QByteArray utf8;     // the path as UTF-8 when the caller has it already
    QString displayName; // the last component when the caller has it already
};
