// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// The first row of each path and of each id in the countdown list, so that adding, the scan and
// the item operations stay linear in the number of items. Paths are keyed by their UTF-8 form,
// the form the scan reads from the disk. Only the first row of a path or id counts: operations
// act on the first match.
class ItemIndex {
public:
    void rebuild(const QList<EphemoraItem>& items);
    void reserve(qsizetype size);

    // -1 when the path or id is not listed.
    qsizetype rowOfPath(const QByteArray& utf8Path) const
    {
        return m_rowByPath.value(utf8Path, -1);
    }
    qsizetype rowOfId(const QString& id) const { return m_rowById.value(id, -1); }
    bool containsPath(const QByteArray& utf8Path) const { return m_rowByPath.contains(utf8Path); }
    bool containsId(const QString& id) const { return m_rowById.contains(id); }

    // Records a row appended at the end of the list; an earlier row of the same path or id keeps
    // its place.
    void append(QByteArray utf8Path, const QString& id, qsizetype row);
    // Follows an item put in at row, the rows from there on moving down by one.
    void insert(const EphemoraItem& item, qsizetype row);
    // Follows the removal of the flagged rows (flags over the list before it; removedItems: the
    // items of those rows), the rows after them moving up, without hashing the items that stay.
    // False when it cannot: a path or id listed on more than one row may pass its place to a
    // later row, and only a rebuild finds that.
    [[nodiscard]] bool remove(const QList<bool>& removed, const QList<EphemoraItem>& removedItems);

    // Whether some path or id is listed on more than one row.
    bool hasSharedKeys() const { return m_shared; }
    // How many times the index was built from scratch, for the tests of the operations that
    // must not.
    int rebuildCount() const { return m_rebuilds; }

private:
    QHash<QByteArray, qsizetype> m_rowByPath;
    QHash<QString, qsizetype> m_rowById;
    // Some path or id is listed on more than one row.
    bool m_shared = false;
    int m_rebuilds = 0;
};
