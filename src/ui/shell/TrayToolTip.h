// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QList>
#include <QSet>
#include <QString>

class EphemoraStore;

// What the tray icon says under the pointer: how many items there are and which expires next,
// and when ("3 items · next: report.pdf in 12min"), or that the countdowns are paused. Items
// whose file could not be removed are counted apart and are never "next".
namespace TrayToolTip {

QString text(const QList<EphemoraItem>& items, Timestamp now, bool paused,
             const QSet<QString>& failingIds = {});
// The listed items whose last disposal failed.
QSet<QString> failingIds(const EphemoraStore& store);

} // namespace TrayToolTip
