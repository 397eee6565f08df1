// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ItemListModel.h"

#include "core/engine/EphemoraStore.h"

ItemListModel::ItemListModel(EphemoraStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    connect(&store, &EphemoraStore::itemsAboutToBeInserted, this,
            [this](qsizetype first, qsizetype last) {
                beginInsertRows({}, static_cast<int>(first), static_cast<int>(last));
            });
    connect(&store, &EphemoraStore::itemsInserted, this, [this] { endInsertRows(); });
    connect(&store, &EphemoraStore::itemsAboutToBeRemoved, this,
            [this](qsizetype first, qsizetype last) {
                beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
            });
    connect(&store, &EphemoraStore::itemsRemoved, this, [this] { endRemoveRows(); });
    connect(&store, &EphemoraStore::itemChanged, this, [this](qsizetype row) {
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
    });
    connect(&store, &EphemoraStore::itemsAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&store, &EphemoraStore::itemsReset, this, [this] { endResetModel(); });
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_store.items().size());
}

const EphemoraItem& ItemListModel::item(int row) const
{
    return m_store.items().at(row);
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const EphemoraItem& entry = item(index.row());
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

QHash<int, QByteArray> ItemListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "itemId");
    names.insert(PathRole, "path");
    names.insert(LockedRole, "locked");
    return names;
}
