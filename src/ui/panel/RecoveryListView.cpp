// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/RecoveryListView.h"

#include "core/engine/EphemoraStore.h"

#include <algorithm>

RecoveryListView::RecoveryListView(EphemoraStore& store, QWidget* parent)
    : RowListView(parent)
    , m_store(store)
    , m_now(store.now())
{
    setAccessibleName(tr("Items in Recovery"));
    connect(&store, &EphemoraStore::recoveryItemsChanged, this, &RecoveryListView::reload);
    connect(&store.recovery(), &RecoveryArea::restored, this,
            [this](const QUuid& id, const QString& placedAt) {
                const auto asked = m_restoring.constFind(id);
                if (asked != m_restoring.cend()) {
                    const QString originalPath = *asked;
                    m_restoring.erase(asked);
                    emit restored(originalPath, placedAt);
                }
            });
    connect(&store.recovery(), &RecoveryArea::restoreFailed, this,
            [this](const QUuid& id) { m_restoring.remove(id); });
    reload();
}

void RecoveryListView::reload()
{
    const int before = count();
    const QUuid current = currentRow() >= 0 ? m_records.at(currentRow()).id : QUuid();
    m_records = m_store.recovery().records();
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const EphemoraRecoveryItem& a, const EphemoraRecoveryItem& b) {
                         return a.deletedAt > b.deletedAt;
                     });
    // The current row stays on its record; when that went, the next one takes its place.
    int row = currentRow();
    for (int i = 0; i < count(); ++i) {
        if (m_records.at(i).id == current) {
            row = i;
            break;
        }
    }
    // Only the records still there need to be remembered.
    for (auto it = m_attempts.begin(); it != m_attempts.end();) {
        const QUuid id = it.key();
        const bool listed =
            std::any_of(m_records.cbegin(), m_records.cend(),
                        [&id](const EphemoraRecoveryItem& r) { return r.id == id; });
        it = listed ? std::next(it) : m_attempts.erase(it);
    }
    resetRows(row);
    if (count() != before) {
        emit countChanged(count());
    }
}

void RecoveryListView::setNow(Timestamp now)
{
    m_now = now;
    for (int i = 0; i < visibleRowCount(); ++i) {
        static_cast<RecoveryRowView*>(shownRows()[i])->setNow(now);
    }
}

RecoveryRowView* RecoveryListView::rowView(int row) const
{
    return static_cast<RecoveryRowView*>(rowWidget(row));
}

PanelRowView* RecoveryListView::createRow(QWidget* viewport)
{
    auto* row = new RecoveryRowView(viewport);
    row->setLifespanOf([this](const EphemoraRecoveryItem& record) {
        // A link to a folder goes back on the list as a folder does.
        const bool folder =
            FileSystem::kindFollowingLinks(record.recoveryPath) == FileKind::Directory;
        return m_store.admission().lifespanForNew(record.originalPath, folder);
    });
    connect(row, &RecoveryRowView::restoreRequested, this, &RecoveryListView::restore);
    connect(row, &RecoveryRowView::deleteConfirmed, this, &RecoveryListView::deleteForGood);
    connect(row, &RecoveryRowView::revealRequested, this,
            [this](const QString& path) { m_store.desktop().reveal(path); });
    return row;
}

void RecoveryListView::bindRow(PanelRowView* view, int row)
{
    const EphemoraRecoveryItem& record = m_records.at(row);
    static_cast<RecoveryRowView*>(view)->setRecord(
        record, m_now, m_store.recovery().failure(record.id),
        m_attempts.value(record.id, RecoveryRowView::Attempt::Restore));
}

void RecoveryListView::restore(const QUuid& id, bool keepCounting)
{
    emit restoresRequested();
    m_attempts.insert(id, RecoveryRowView::Attempt::Restore);
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        if (record.id == id) {
            m_restoring.insert(id, record.originalPath);
        }
    }
    if (keepCounting) {
        m_store.restoreAndKeepCounting(id);
    } else {
        m_store.recovery().restore(id);
    }
}

void RecoveryListView::deleteForGood(const QUuid& id)
{
    m_attempts.insert(id, RecoveryRowView::Attempt::Delete);
    m_store.recovery().deleteForGood(id);
}

void RecoveryListView::restoreAll()
{
    emit restoresRequested();
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        m_attempts.insert(record.id, RecoveryRowView::Attempt::Restore);
        m_restoring.insert(record.id, record.originalPath);
    }
    m_store.recovery().restoreAll();
}

void RecoveryListView::deleteAll()
{
    for (const EphemoraRecoveryItem& record : std::as_const(m_records)) {
        m_attempts.insert(record.id, RecoveryRowView::Attempt::Delete);
    }
    m_store.recovery().deleteAll();
}
