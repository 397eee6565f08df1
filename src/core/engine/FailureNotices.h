// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class EphemoraStore;

// A desktop notification for each item whose file an expiry pass could not dispose of, saying
// why: once per item and reason (the pass tries again every minute, and says nothing new). It
// leaves the screen once the item no longer fails: gone from the list, locked or given a new
// time. The store is held weakly, like the tick holds it.
class FailureNotices : public QObject {
    Q_OBJECT
public:
    FailureNotices(EphemoraStore* store, NotificationService& notifications,
                   QObject* parent = nullptr);

    // The key of the notice about one item.
    static QString keyFor(const QString& itemId);
    // Whether a notice about the item is on its way or on the screen.
    bool isOut(const QString& itemId) const { return m_keys.contains(keyFor(itemId)); }
    // Takes every notice off the screen (at quit): their click would find no one to open.
    void closeAll();

signals:
    // A click on a notice: the list, with its item in sight.
    void panelRequested(const QString& itemId);

private:
    void onFailed(const QString& itemId);
    void onAction(const QString& key, const QString& actionKey);
    // Off the screen without us: nothing to close any more.
    void onGone(const QString& key);
    // Closes the notices of the items that no longer fail.
    void settleAll();
    // Closes the notices of the items in rows first to last that no longer fail, or of all of
    // them when those rows are leaving the list.
    void settleWithin(qsizetype first, qsizetype last, bool leaving);
    void settle(const QString& itemId);

    QPointer<EphemoraStore> m_store;
    NotificationService& m_notifications;
    // The item each notice out is about, by key.
    QHash<QString, QString> m_keys;
};
