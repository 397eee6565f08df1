// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ExpiryWarnings.h"

#include "core/engine/EphemoraStore.h"
#include "core/engine/ItemFate.h"
#include "core/text/Localized.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whole minutes, rounded up: what the row shows, and never "0 minutes" for a time not yet up.
qint64 minutesLeft(Timestamp expiresAt, Timestamp now)
{
    const qint64 ms = (expiresAt - now).count();
    return std::max<qint64>(1, (ms + 59'999) / 60'000);
}

std::chrono::milliseconds leadTime(const EphemoraSettings& settings)
{
    return std::chrono::minutes(settings.notifyBeforeMinutes);
}

NotificationAction action(const char* key, const QString& label)
{
    return {QString::fromLatin1(key), label};
}

QString clockTimeOf(Timestamp at)
{
    return Localized::clockTime(Timestamps::toDateTime(at));
}

} // namespace

ExpiryWarnings::ExpiryWarnings(EphemoraStore* store, NotificationService& notifications,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_notifications(notifications)
{
    connect(&m_notifications, &NotificationService::delivered, this, &ExpiryWarnings::onDelivered);
    connect(&m_notifications, &NotificationService::actionInvoked, this, &ExpiryWarnings::onAction);
    connect(&m_notifications, &NotificationService::closed, this, &ExpiryWarnings::onClosed);
    connect(&m_notifications, &NotificationService::lost, this, &ExpiryWarnings::onLost);
    connect(&m_notifications, &NotificationService::serverKnown, this,
            &ExpiryWarnings::onServerKnown);
    if (store) {
        const ItemList* list = &store->list();
        connect(list, &ItemList::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    for (int row = first.row(); row <= last.row(); ++row) {
                        onItemChanged(row);
                    }
                });
        connect(list, &ItemList::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    onRowsAboutToBeRemoved(first, last);
                });
        connect(list, &ItemList::modelReset, this, &ExpiryWarnings::onReset);
    }
}

QString ExpiryWarnings::keyFor(const QString& itemId)
{
    return u"ephemora-warning-"_s + itemId;
}

bool ExpiryWarnings::wantsWarning(const EphemoraItem& item, Timestamp now,
                                  bool retryUndelivered) const
{
    if (item.locked || item.fiveMinuteWarningSent || item.expiresAt <= now || isOut(item.id)) {
        return false;
    }
    return retryUndelivered || !m_undelivered.contains(item.id);
}

void ExpiryWarnings::sendDue(bool retryUndelivered)
{
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    const EphemoraSettings& settings = store->settings();
    // What a warning says depends on what the desktop shows: until that is known, the
    // warnings wait for serverKnown().
    if (!settings.enableExpiryNotifications || !m_notifications.knowsServer()) {
        return;
    }
    const Timestamp now = store->now();
    const auto lead = leadTime(settings);
    // Chosen from the list as it stands, in list order, then sent.
    QList<EphemoraItem> due;
    for (const EphemoraItem& item : store->items()) {
        if (wantsWarning(item, now, retryUndelivered) && item.expiresAt - now <= lead) {
            due.append(item);
        }
    }
    if (retryUndelivered) {
        m_undelivered.clear();
    }
    if (due.size() > maxSingleWarnings) {
        sendGroup(std::move(due), now);
        return;
    }
    for (const EphemoraItem& item : std::as_const(due)) {
        sendSingle(item, now);
    }
}

std::optional<Timestamp> ExpiryWarnings::nextDue(Timestamp now) const
{
    const EphemoraStore* store = m_store.data();
    if (!store || !store->settings().enableExpiryNotifications || !m_notifications.knowsServer()) {
        return std::nullopt;
    }
    const auto lead = leadTime(store->settings());
    std::optional<Timestamp> next;
    for (const EphemoraItem& item : store->items()) {
        if (wantsWarning(item, now, false)) {
            const Timestamp at = item.expiresAt - lead;
            if (!next || at < *next) {
                next = at;
            }
        }
    }
    return next;
}

void ExpiryWarnings::sendSingle(const EphemoraItem& item, Timestamp now)
{
    const QString key = keyFor(item.id);
    Notification notification;
    notification.key = key;
    notification.title = Localized::notificationTitle();
    notification.body =
        Localized::warningGoesAt(item.displayName, ItemFate::of(m_store->settings()),
                                 clockTimeOf(item.expiresAt), minutesLeft(item.expiresAt, now));
    const QString defaultKey = QString::fromLatin1(NotificationService::defaultAction);
    if (!m_notifications.offersActions()) {
        notification.body += u' ' + Localized::warningOpenToKeep();
        notification.actions = {{defaultKey, Localized::openAction()}};
        track(key, Warning{false, false, {}}, {item});
        m_notifications.show(notification);
        return;
    }
    if (m_notifications.showsDefaultActionAsButton()) {
        // The default is a button of its own there: it does what Keep does, and opens the list.
        notification.actions = {{defaultKey, Localized::keepAction()},
                                action(snoozeAction, Localized::snoozeAction())};
    } else {
        notification.actions = {{defaultKey, Localized::openAction()},
                                action(keepAction, Localized::keepAction()),
                                action(snoozeAction, Localized::snoozeAction())};
    }
    switch (m_notifications.bodyClick()) {
    case NotificationService::BodyClick::InvokesDefault:
        notification.body += u' ' + Localized::warningClickToKeep();
        break;
    case NotificationService::BodyClick::MiddleClickInvokesDefault:
        notification.body += u' ' + Localized::warningMiddleClickToKeep();
        break;
    case NotificationService::BodyClick::Unknown:
    case NotificationService::BodyClick::Dismisses:
        notification.body += u' ' + Localized::warningButtonsKeep();
        break;
    }
    track(key, Warning{false, false, {}}, {item});
    m_notifications.show(notification);
}

void ExpiryWarnings::sendGroup(QList<EphemoraItem> items, Timestamp now)
{
    // The names that go first are the ones that go soonest.
    std::stable_sort(items.begin(), items.end(), [](const EphemoraItem& a, const EphemoraItem& b) {
        return a.expiresAt < b.expiresAt;
    });
    QStringList names;
    for (qsizetype i = 0; i < std::min(namesInGroup, items.size()); ++i) {
        names.append(items.at(i).displayName);
    }
    const QString key = u"ephemora-warnings-"_s + QString::number(++m_groupCount);
    const Timestamp first = items.first().expiresAt;
    Notification notification;
    notification.key = key;
    notification.title = Localized::notificationTitle();
    notification.body =
        Localized::warningGroupGoesAt(items.size(), ItemFate::of(m_store->settings()),
                                      clockTimeOf(first), minutesLeft(first, now), names);
    const QString defaultKey = QString::fromLatin1(NotificationService::defaultAction);
    notification.actions = {{defaultKey, Localized::openAction()}};
    if (m_notifications.offersActions()) {
        switch (m_notifications.bodyClick()) {
        case NotificationService::BodyClick::InvokesDefault:
            notification.body += u' ' + Localized::warningClickToOpen();
            break;
        case NotificationService::BodyClick::MiddleClickInvokesDefault:
            notification.body += u' ' + Localized::warningMiddleClickToOpen();
            break;
        case NotificationService::BodyClick::Unknown:
        case NotificationService::BodyClick::Dismisses:
            notification.body += u' ' + Localized::warningButtonsKeepAll();
            break;
        }
        notification.actions.append(action(keepAllAction, Localized::keepAllAction()));
    }
    track(key, Warning{true, false, {}}, items);
    m_notifications.show(notification);
}

void ExpiryWarnings::track(const QString& key, Warning warning, const QList<EphemoraItem>& items)
{
    warning.items.reserve(items.size());
    for (const EphemoraItem& item : items) {
        warning.items.insert(item.id);
        m_byItem.insert(item.id, {key, item.expiresAt});
    }
    m_warnings.insert(key, std::move(warning));
}

bool ExpiryWarnings::isCurrent(const EphemoraItem& item) const
{
    const auto tracked = m_byItem.constFind(item.id);
    if (tracked == m_byItem.cend() || item.locked || item.expiresAt != tracked->expiresAt) {
        return false;
    }
    // Its file could not be removed: what the warning says will not happen.
    if (m_store && m_store->disposals().failure(item.id)) {
        return false;
    }
    // The flag is cleared only by a new countdown, even one that ends at the same moment.
    const auto warning = m_warnings.constFind(tracked->key);
    return warning != m_warnings.cend() && (!warning->delivered || item.fiveMinuteWarningSent);
}

void ExpiryWarnings::settle(const QString& itemId)
{
    const auto tracked = m_byItem.constFind(itemId);
    if (tracked == m_byItem.cend()) {
        return;
    }
    const QString key = tracked->key;
    m_byItem.erase(tracked);
    const auto warning = m_warnings.find(key);
    if (warning == m_warnings.end()) {
        return;
    }
    warning->items.remove(itemId);
    if (warning->items.isEmpty()) {
        m_warnings.erase(warning);
        m_notifications.close(key);
    }
}

void ExpiryWarnings::closeAll()
{
    const QHash<QString, Warning> warnings = std::exchange(m_warnings, {});
    m_byItem.clear();
    EphemoraStore* store = m_store.data();
    for (auto warning = warnings.cbegin(); warning != warnings.cend(); ++warning) {
        m_notifications.close(warning.key());
        if (!store || !warning->delivered) {
            continue;
        }
        // Only the items it still speaks for: the others were locked, re-timed or are gone.
        for (const QString& id : warning->items) {
            store->markWarningWithdrawn(id);
        }
    }
}

void ExpiryWarnings::onDelivered(const QString& key, bool shown)
{
    const auto warning = m_warnings.find(key);
    if (warning == m_warnings.end()) {
        return; // closed on its way: its items needed it no more
    }
    const QSet<QString> items = warning->items;
    if (!shown) {
        m_warnings.erase(warning);
        for (const QString& id : items) {
            m_byItem.remove(id);
            m_undelivered.insert(id);
        }
        return;
    }
    warning->delivered = true;
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    for (const QString& id : items) {
        // Only the items it still speaks for are current; the others were settled already.
        store->markWarningSent(id);
    }
}

void ExpiryWarnings::onAction(const QString& key, const QString& actionKey)
{
    const auto warning = m_warnings.constFind(key);
    EphemoraStore* store = m_store.data();
    if (warning == m_warnings.cend() || !store) {
        return;
    }
    // Locking settles the items and so closes the warning: work on a copy.
    const QSet<QString> items = warning->items;
    const bool group = warning->group;
    const bool isDefault = actionKey == QLatin1String(NotificationService::defaultAction);
    if (group) {
        if (isDefault) {
            emit panelRequested(soonest(items));
        } else if (actionKey == QLatin1String(keepAllAction)) {
            for (const QString& id : items) {
                store->lockItem(id);
            }
        }
        return;
    }
    const QString id = *items.cbegin();
    if (isDefault) {
        store->lockItem(id);
        emit panelRequested(id);
    } else if (actionKey == QLatin1String(keepAction)) {
        store->lockItem(id);
    } else if (actionKey == QLatin1String(snoozeAction)) {
        const qsizetype row = store->list().rowOfId(id);
        if (row >= 0) {
            store->updateExpiration(store->items().at(row), snoozeMinutes);
        }
    }
}

QString ExpiryWarnings::soonest(const QSet<QString>& itemIds) const
{
    // Ties go to the one higher in the list, as the warning names them.
    qsizetype first = -1;
    for (const QString& id : itemIds) {
        const qsizetype row = m_store->list().rowOfId(id);
        if (row < 0) {
            continue;
        }
        const auto at = [this](qsizetype r) { return m_store->items().at(r).expiresAt; };
        if (first < 0 || std::pair(at(row), row) < std::pair(at(first), first)) {
            first = row;
        }
    }
    return first < 0 ? QString() : m_store->items().at(first).id;
}

void ExpiryWarnings::onClosed(const QString& key)
{
    const auto warning = m_warnings.constFind(key);
    if (warning == m_warnings.cend()) {
        return;
    }
    for (const QString& id : warning->items) {
        m_byItem.remove(id);
    }
    m_warnings.erase(warning);
}

void ExpiryWarnings::onLost(const QString& key)
{
    const auto warning = m_warnings.constFind(key);
    if (warning == m_warnings.cend()) {
        return;
    }
    // Forgotten first, so that withdrawing the mark does not close it again.
    const QSet<QString> items = warning->items;
    const bool delivered = warning->delivered;
    m_warnings.erase(warning);
    for (const QString& id : items) {
        m_byItem.remove(id);
    }
    // Nobody saw it to the end: the items are due for a warning again, sent to the next server
    // once it is known, or by the tick. Not at once: with no server there, the warning would
    // start whichever one is installed (plasmashell may be on its way back).
    EphemoraStore* store = m_store.data();
    for (const QString& id : items) {
        m_undelivered.insert(id);
        if (store && delivered) {
            store->markWarningWithdrawn(id);
        }
    }
}

void ExpiryWarnings::onServerKnown()
{
    EphemoraStore* store = m_store.data();
    // Nothing is warned while countdowns are paused; the tick sends them on resume.
    if (!store || store->settings().pauseAllCountdowns) {
        return;
    }
    sendDue(true);
}

void ExpiryWarnings::onItemChanged(qsizetype row)
{
    if (m_byItem.isEmpty()) {
        return;
    }
    const EphemoraItem& item = m_store->items().at(row);
    if (m_byItem.contains(item.id) && !isCurrent(item)) {
        settle(item.id);
    }
}

void ExpiryWarnings::onRowsAboutToBeRemoved(qsizetype first, qsizetype last)
{
    if (m_byItem.isEmpty()) {
        return;
    }
    const QList<EphemoraItem>& items = m_store->items();
    QStringList leaving;
    // Whichever is fewer: the rows going, or the items warned about.
    if (last - first + 1 <= m_byItem.size()) {
        for (qsizetype row = first; row <= last; ++row) {
            if (m_byItem.contains(items.at(row).id)) {
                leaving.append(items.at(row).id);
            }
        }
    } else {
        for (auto it = m_byItem.cbegin(); it != m_byItem.cend(); ++it) {
            const qsizetype row = m_store->list().rowOfId(it.key());
            if (row >= first && row <= last && items.at(row).id == it.key()) {
                leaving.append(it.key());
            }
        }
    }
    for (const QString& id : std::as_const(leaving)) {
        settle(id);
    }
}

void ExpiryWarnings::onReset()
{
    const QList<QString> ids = m_byItem.keys();
    for (const QString& id : ids) {
        const qsizetype row = m_store->list().rowOfId(id);
        if (row < 0 || !isCurrent(m_store->items().at(row))) {
            settle(id);
        }
    }
}
