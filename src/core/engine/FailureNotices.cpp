// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/FailureNotices.h"

#include "core/engine/EphemoraStore.h"
#include "core/engine/ItemFate.h"
#include "core/text/Localized.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

FailureNotices::FailureNotices(EphemoraStore* store, NotificationService& notifications,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_notifications(notifications)
{
    connect(&m_notifications, &NotificationService::actionInvoked, this, &FailureNotices::onAction);
    connect(&m_notifications, &NotificationService::closed, this, &FailureNotices::onGone);
    connect(&m_notifications, &NotificationService::lost, this, &FailureNotices::onGone);
    if (!store) {
        return;
    }
    connect(&store->disposals(), &DisposalRunner::expiryFailed, this, &FailureNotices::onFailed);
    const ItemList* list = &store->list();
    // The notices out are few; the rows a change spans may be the whole list.
    connect(list, &ItemList::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                settleWithin(first.row(), last.row(), false);
            });
    connect(list, &ItemList::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { settleWithin(first, last, true); });
    // After a reset the rows are new: look again at each item a notice is about.
    connect(list, &ItemList::modelReset, this, &FailureNotices::settleAll);
}

QString FailureNotices::keyFor(const QString& itemId)
{
    return u"ephemora-failure-"_s + itemId;
}

void FailureNotices::onFailed(const QString& itemId)
{
    EphemoraStore* store = m_store.data();
    if (!store) {
        return;
    }
    const qsizetype row = store->list().rowOfId(itemId);
    const std::optional<FsResult> failure = store->disposals().failure(itemId);
    if (row < 0 || !failure) {
        return;
    }
    const EphemoraItem& item = store->items().at(row);
    Notification notice;
    notice.key = keyFor(itemId);
    notice.title = Localized::failureTitle();
    notice.body = Localized::failureBody(item.displayName, ItemFate::of(store->settings()),
                                         Localized::failureReason(failure->error));
    notice.actions = {
        {QString::fromLatin1(NotificationService::defaultAction), Localized::openAction()}};
    // A new reason replaces the notice of the old one.
    m_keys.insert(notice.key, itemId);
    m_notifications.show(notice);
}

void FailureNotices::onAction(const QString& key, const QString& actionKey)
{
    const auto found = m_keys.constFind(key);
    if (found == m_keys.cend() || actionKey != QLatin1String(NotificationService::defaultAction)) {
        return;
    }
    emit panelRequested(*found);
}

void FailureNotices::onGone(const QString& key)
{
    m_keys.remove(key);
}

void FailureNotices::closeAll()
{
    const QHash<QString, QString> keys = std::exchange(m_keys, {});
    for (auto key = keys.cbegin(); key != keys.cend(); ++key) {
        m_notifications.close(key.key());
    }
}

void FailureNotices::settleAll()
{
    EphemoraStore* store = m_store.data();
    const QList<QString> items = m_keys.values();
    for (const QString& id : items) {
        const qsizetype row = store ? store->list().rowOfId(id) : -1;
        if (row < 0 || store->items().at(row).locked || !store->disposals().failure(id)) {
            settle(id);
        }
    }
}

void FailureNotices::settleWithin(qsizetype first, qsizetype last, bool leaving)
{
    const QList<QString> items = m_keys.values();
    for (const QString& id : items) {
        const qsizetype row = m_store->list().rowOfId(id);
        if (row < first || row > last) {
            continue;
        }
        // Locked, it is not tried again: "tries again every minute" no longer holds.
        const EphemoraItem& item = m_store->items().at(row);
        if (leaving || item.locked || !m_store->disposals().failure(id)) {
            settle(id);
        }
    }
}

void FailureNotices::settle(const QString& itemId)
{
    const QString key = keyFor(itemId);
    if (m_keys.remove(key)) {
        m_notifications.close(key);
    }
}
