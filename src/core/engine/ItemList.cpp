// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ItemList.h"

#include <QSet>

#include <algorithm>

namespace {

// Beyond this many separate runs of removed rows, one reset is cheaper for a view than the
// individual removals.
constexpr qsizetype maxRemovalRuns = 32;

int toInt(qsizetype row)
{
    return static_cast<int>(row);
}

} // namespace

ItemList::ItemList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ItemList::reset(QList<EphemoraItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    m_index.rebuild(m_items);
    endResetModel();
    emit changed();
}

void ItemList::append(QList<EphemoraItem> items, QList<QByteArray> keys)
{
    if (items.isEmpty()) {
        return;
    }
    const qsizetype first = m_items.size();
    const qsizetype last = first + items.size() - 1;
    m_index.reserve(m_items.size() + items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        m_index.append(std::move(keys[i]), items.at(i).id, first + i);
    }
    beginInsertRows({}, toInt(first), toInt(last));
    m_items.append(std::move(items));
    endInsertRows();
    emit changed();
}

void ItemList::insert(const EphemoraItem& item, qsizetype row)
{
    row = std::clamp<qsizetype>(row, 0, m_items.size());
    beginInsertRows({}, toInt(row), toInt(row));
    m_items.insert(row, item);
    m_index.insert(item, row);
    endInsertRows();
    emit changed();
}

void ItemList::change(qsizetype row, const std::function<void(EphemoraItem&)>& change)
{
    change(m_items[row]);
    touch(row);
}

void ItemList::touch(qsizetype row)
{
    const QModelIndex changedRow = index(toInt(row));
    emit dataChanged(changedRow, changedRow);
    emit changed();
}

void ItemList::movePaths(const QList<std::pair<qsizetype, QString>>& moves)
{
    if (moves.isEmpty()) {
        return;
    }
    for (const auto& [row, path] : moves) {
        change(row, [&path](EphemoraItem& item) { item.path = path; });
    }
    m_index.rebuild(m_items);
}

void ItemList::removeFlagged(const QList<bool>& remove)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype row = 0; row < remove.size(); ++row) {
        if (!remove.at(row)) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().second == row - 1) {
            runs.last().second = row;
        } else {
            runs.append({row, row});
        }
    }
    if (runs.isEmpty()) {
        return;
    }
    // The index follows once the rows are gone: what hears of a removal before it reads the
    // rows as they were. When most rows go (an expiry pass over the whole list), indexing the
    // few that stay costs less than taking out the many that went.
    qsizetype removedCount = 0;
    for (const auto& [first, last] : std::as_const(runs)) {
        removedCount += last - first + 1;
    }
    const bool rebuildIndex = removedCount * 2 >= m_items.size();
    QList<EphemoraItem> removedItems;
    if (!rebuildIndex) {
        removedItems.reserve(removedCount);
        for (const auto& [first, last] : std::as_const(runs)) {
            removedItems.append(m_items.sliced(first, last - first + 1));
        }
    }
    const auto followInIndex = [&] {
        if (rebuildIndex || !m_index.remove(remove, removedItems)) {
            m_index.rebuild(m_items);
        }
    };
    if (runs.size() > maxRemovalRuns) {
        beginResetModel();
        QList<EphemoraItem> kept;
        kept.reserve(m_items.size());
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            if (!remove.at(row)) {
                kept.append(std::move(m_items[row]));
            }
        }
        m_items = std::move(kept);
        followInIndex();
        endResetModel();
    } else {
        // From the back, so that the rows of the runs still to go keep their numbers.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            beginRemoveRows({}, toInt(run->first), toInt(run->second));
            m_items.remove(run->first, run->second - run->first + 1);
            endRemoveRows();
        }
        followInIndex();
    }
    emit changed();
}

void ItemList::removeAllWithId(const QString& id)
{
    removeAllWithIds({id});
}

void ItemList::removeAllWithIds(const QStringList& ids)
{
    QList<bool> remove;
    for (const QString& id : ids) {
        if (const qsizetype row = m_index.rowOfId(id); row >= 0) {
            remove.resize(m_items.size(), false);
            remove[row] = true;
        }
    }
    if (remove.isEmpty()) {
        return;
    }
    // The index names the first row of an id only.
    if (m_index.hasSharedKeys()) {
        const QSet<QString> removed(ids.cbegin(), ids.cend());
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            remove[row] = remove.at(row) || removed.contains(m_items.at(row).id);
        }
    }
    removeFlagged(remove);
}

int ItemList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : toInt(m_items.size());
}

QVariant ItemList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const EphemoraItem& entry = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.displayName;
    case Qt::ToolTipRole:
    case PathRole:
        return entry.path;
    case IdRole:
        return entry.id;
    case LockedRole:
        return entry.locked;
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemList::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "itemId");
    names.insert(PathRole, "path");
    names.insert(LockedRole, "locked");
    return names;
}
