// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QAbstractListModel>

class EphemoraStore;

// The store's item list as a list model; it follows the store's fine-grained notifications, so a
// view only hears about the rows that changed.
class ItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, PathRole, LockedRole };

    explicit ItemListModel(EphemoraStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const EphemoraItem& item(int row) const;
    EphemoraStore& store() const { return m_store; }

private:
    EphemoraStore& m_store;
};
