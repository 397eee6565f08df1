// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QList>
#include <QString>

// What the tray icon says under the pointer: how many items there are and which expires next,
// and when ("3 items · next: report.pdf in 12min"), or that the countdowns are paused.
namespace TrayToolTip {

QString text(const QList<EphemoraItem>& items, Timestamp now, bool paused);

} // namespace TrayToolTip
