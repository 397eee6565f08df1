// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/shell/TrayToolTip.h"

#include "core/engine/EphemoraStore.h"
#include "core/text/DurationFormatter.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace TrayToolTip {

QString text(const QList<EphemoraItem>& items, Timestamp now, bool paused,
             const QSet<QString>& failingIds)
{
    const int count = int(std::min<qsizetype>(items.size(), std::numeric_limits<int>::max()));
    if (count == 0) {
        return QCoreApplication::translate("TrayToolTip", "Nothing on a countdown");
    }
    QString line =
        QCoreApplication::translate("TrayToolTip", "%n items", "the tray's tool tip", count);
    qsizetype failing = 0;
    for (const EphemoraItem& item : items) {
        failing += failingIds.contains(item.id) ? 1 : 0;
    }
    if (failing > 0) {
        const int n = int(std::min<qsizetype>(failing, count));
        line += QCoreApplication::translate("TrayToolTip", " · %n could not be removed",
                                            "items whose file is still there", n);
    }
    if (paused) {
        return line + QCoreApplication::translate("TrayToolTip", " · countdowns paused");
    }
    const EphemoraItem* next = nullptr;
    for (const EphemoraItem& item : items) {
        if (!item.locked && !failingIds.contains(item.id) &&
            (!next || item.expiresAt < next->expiresAt)) {
            next = &item;
        }
    }
    if (!next) {
        return failing > 0 ? line
                           : line + QCoreApplication::translate("TrayToolTip", " · all locked");
    }
    const qint64 seconds =
        std::chrono::duration_cast<std::chrono::seconds>(next->expiresAt - now).count();
    const qint64 minutes = std::max<qint64>((seconds + 59) / 60, 1);
    return line + QCoreApplication::translate("TrayToolTip", " · next: %1 in %2",
                                              "the name, then a time such as 12min")
                      .arg(next->displayName, DurationFormatter::compact(minutes));
}

QSet<QString> failingIds(const EphemoraStore& store)
{
    QSet<QString> failing;
    for (const EphemoraItem& item : store.items()) {
        if (store.disposals().failure(item.id)) {
            failing.insert(item.id);
        }
    }
    return failing;
}

} // namespace TrayToolTip
