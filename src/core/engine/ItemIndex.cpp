// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ItemIndex.h"

#include <algorithm>

void ItemIndex::rebuild(const QList<EphemoraItem>& items)
{
    ++m_rebuilds;
    m_rowByPath.clear();
    m_rowById.clear();
    m_shared = false;
    reserve(items.size());
    for (qsizetype row = 0; row < items.size(); ++row) {
        const EphemoraItem& item = items.at(row);
        append(item.path.toUtf8(), item.id, row);
    }
}

void ItemIndex::reserve(qsizetype size)
{
    m_rowByPath.reserve(size);
    m_rowById.reserve(size);
}

void ItemIndex::append(QByteArray utf8Path, const QString& id, qsizetype row)
{
    if (!m_rowByPath.contains(utf8Path)) {
        m_rowByPath.insert(std::move(utf8Path), row);
    } else {
        m_shared = true;
    }
    if (!m_rowById.contains(id)) {
        m_rowById.insert(id, row);
    } else {
        m_shared = true;
    }
}

namespace {

// The row of key becomes row when it is the first one now.
template <class Key>
bool putFirst(QHash<Key, qsizetype>& rows, Key key, qsizetype row)
{
    const auto found = rows.find(key);
    if (found == rows.end()) {
        rows.insert(std::move(key), row);
        return false;
    }
    *found = std::min(*found, row);
    return true;
}

} // namespace

void ItemIndex::insert(const EphemoraItem& item, qsizetype row)
{
    for (qsizetype& listed : m_rowByPath) {
        listed += listed >= row ? 1 : 0;
    }
    for (qsizetype& listed : m_rowById) {
        listed += listed >= row ? 1 : 0;
    }
    const bool sharedPath = putFirst(m_rowByPath, item.path.toUtf8(), row);
    const bool sharedId = putFirst(m_rowById, item.id, row);
    m_shared = m_shared || sharedPath || sharedId;
}

bool ItemIndex::remove(const QList<bool>& removed, const QList<EphemoraItem>& removedItems)
{
    if (m_shared) {
        return false;
    }
    for (const EphemoraItem& item : removedItems) {
        m_rowByPath.remove(item.path.toUtf8());
        m_rowById.remove(item.id);
    }
    // Where each row goes: up by the number of removed rows before it.
    QList<qsizetype> moved(removed.size());
    qsizetype gone = 0;
    for (qsizetype row = 0; row < removed.size(); ++row) {
        moved[row] = row - gone;
        gone += removed.at(row) ? 1 : 0;
    }
    if (gone == 0) {
        return true;
    }
    for (qsizetype& listed : m_rowByPath) {
        listed = moved.at(listed);
    }
    for (qsizetype& listed : m_rowById) {
        listed = moved.at(listed);
    }
    return true;
}
