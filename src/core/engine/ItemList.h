// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/ItemIndex.h"
#include "core/model/EphemoraItem.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>

#include <functional>

// The countdown list: its items in order, the index that finds them by path and id, and the
// list model the views show; every change to the items goes through here.
class ItemList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, PathRole, LockedRole };

    explicit ItemList(QObject* parent = nullptr);

    const QList<EphemoraItem>& items() const { return m_items; }
    const EphemoraItem& at(qsizetype row) const { return m_items.at(row); }
    qsizetype size() const { return m_items.size(); }
    const ItemIndex& lookup() const { return m_index; }

    // The row of the first item with this id, or -1.
    qsizetype rowOfId(const QString& id) const { return m_index.rowOfId(id); }
    // The row of the first item with exactly this path as listed (standardized, its folders
    // resolved), or -1.
    qsizetype rowOfPath(const QString& path) const { return m_index.rowOfPath(path.toUtf8()); }

    // The list as loaded: replaces everything, without telling the views row by row.
    void reset(QList<EphemoraItem> items);
    // Appends items whose paths, in UTF-8, are keys (one each, in order).
    void append(QList<EphemoraItem> items, QList<QByteArray> keys);
    // Puts an item in at row (clamped to the list).
    void insert(const EphemoraItem& item, qsizetype row);
    void change(qsizetype row, const std::function<void(EphemoraItem&)>& change);
    // A change that is not the item's own (its failure) but shows in its row.
    void touch(qsizetype row);
    // Changes the paths of the given rows; the index follows once, at the end.
    void movePaths(const QList<std::pair<qsizetype, QString>>& moves);
    // Removes the rows whose flag is set, keeping the order of the others.
    void removeFlagged(const QList<bool>& remove);
    void removeAllWithId(const QString& id);
    // Every row of each of the ids, in one change of the list and its index.
    void removeAllWithIds(const QStringList& ids);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // After every change of the items, once the views have heard of it.
    void changed();

private:
    QList<EphemoraItem> m_items;
    ItemIndex m_index;
};
