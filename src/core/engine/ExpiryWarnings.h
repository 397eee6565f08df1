// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/NotificationService.h"
#include "core/model/EphemoraItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class EphemoraStore;

// The expiry warnings: which go out, how they are grouped, and which notification speaks for
// which item. An item counts as warned only once the desktop has taken its warning; a warning
// leaves the screen as soon as its item is locked, given a new time, or gone from the list, and
// goes out again when the desktop's notification server is replaced.
// The store is held weakly, like the tick holds it.
class ExpiryWarnings : public QObject {
    Q_OBJECT
public:
    // Up to this many items entering the window together get a warning each; more share one.
    static constexpr qsizetype maxSingleWarnings = 3;
    // The names a shared warning gives; the others are only counted.
    static constexpr qsizetype namesInGroup = 3;
    static constexpr qint64 snoozeMinutes = 60;

    // Our actions besides NotificationService::defaultAction.
    static constexpr auto keepAction = "keep";
    static constexpr auto snoozeAction = "snooze";
    static constexpr auto keepAllAction = "keep-all";

    ExpiryWarnings(EphemoraStore* store, NotificationService& notifications,
                   QObject* parent = nullptr);

    // Sends the warnings that are due now, once the desktop's notification server is known.
    // Items whose last warning found no one to take it are tried again only when
    // retryUndelivered is set (the tick does, and so does a new server).
    void sendDue(bool retryUndelivered);
    // When the next item will be due for a warning (possibly already), counting only those
    // that sendDue(false) would send then; none while warnings are switched off, or wait for
    // the server to be known.
    std::optional<Timestamp> nextDue(Timestamp now) const;
    // Takes every warning still out off the screen (at quit). Their items count as not warned
    // again, so that the next start warns them: nobody acted on what was withdrawn.
    void closeAll();

    // Whether a warning about the item is on its way or on the screen.
    bool isOut(const QString& itemId) const { return m_byItem.contains(itemId); }
    // The key of the warning about one item.
    static QString keyFor(const QString& itemId);

signals:
    // A click that asks for the list of items; itemId is the item it was about (for a shared
    // warning, the one that goes first).
    void panelRequested(const QString& itemId);

private:
    struct Warning {
        bool group = false;
        bool delivered = false;
        // The items it still speaks for; when none is left it is closed.
        QSet<QString> items;
    };
    struct Tracked {
        QString key;
        // The countdown it warned about; a new time is a new countdown.
        Timestamp expiresAt{};
    };

    bool wantsWarning(const EphemoraItem& item, Timestamp now, bool retryUndelivered) const;
    void sendSingle(const EphemoraItem& item, Timestamp now);
    void sendGroup(QList<EphemoraItem> items, Timestamp now);
    void track(const QString& key, Warning warning, const QList<EphemoraItem>& items);
    // The item's warning no longer applies: drop it from its notification.
    void settle(const QString& itemId);
    bool isCurrent(const EphemoraItem& item) const;
    // Of the listed items, the one whose time is up first; empty when none is listed.
    QString soonest(const QSet<QString>& itemIds) const;

    void onDelivered(const QString& key, bool shown);
    void onAction(const QString& key, const QString& actionKey);
    void onClosed(const QString& key);
    // The server that showed it went away: a new one gets it.
    void onLost(const QString& key);
    void onServerKnown();
    void onItemChanged(qsizetype row);
    void onRowsAboutToBeRemoved(qsizetype first, qsizetype last);
    void onReset();

    QPointer<EphemoraStore> m_store;
    NotificationService& m_notifications;
    QHash<QString, Warning> m_warnings; // by key
    QHash<QString, Tracked> m_byItem;   // by item id
    // Items whose warning no one took; sent again at the next tick.
    QSet<QString> m_undelivered;
    quint64 m_groupCount = 0;
};
