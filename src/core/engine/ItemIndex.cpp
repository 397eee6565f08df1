// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/ItemIndex.h"

void ItemIndex::rebuild(const QList<EphemoraItem>& items)
{
    m_rowByPath.clear();
    m_rowById.clear();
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
    }
    if (!m_rowById.contains(id)) {
        m_rowById.insert(id, row);
    }
}
