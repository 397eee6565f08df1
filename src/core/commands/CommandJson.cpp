// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands/CommandJson.h"

#include "core/storage/JsonEncoder.h"

namespace CommandJson {

QByteArray encodeItems(const QList<ListedItem>& items)
{
    JsonEncoder out;
    out.startObject();
    out.key("items");
    out.startArray();
    for (const ListedItem& entry : items) {
        out.startObject();
        out.key("addedAt");
        out.date(entry.item.addedAt);
        out.key("displayName");
        out.string(entry.item.displayName);
        out.key("expiresAt");
        out.date(entry.item.expiresAt);
        out.key("failure");
        out.stringOrNull(entry.failure);
        out.key("id");
        out.string(entry.item.id);
        out.key("locked");
        out.boolean(entry.item.locked);
        out.key("path");
        out.string(entry.item.path);
        out.key("secondsLeft");
        out.integer(entry.secondsLeft);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.finish();
}

QByteArray encodeRecords(const QList<ListedRecord>& records)
{
    JsonEncoder out;
    out.startObject();
    out.key("records");
    out.startArray();
    for (const ListedRecord& entry : records) {
        const EphemoraRecoveryItem& record = entry.record;
        out.startObject();
        out.key("deletedAt");
        out.date(record.deletedAt);
        out.key("displayName");
        out.string(record.displayName);
        out.key("failure");
        out.stringOrNull(entry.failure);
        out.key("id");
        out.uuid(record.id);
        out.key("originalPath");
        out.string(record.originalPath);
        out.key("purgeAfter");
        out.date(record.purgeAfter);
        out.key("recoveryPath");
        out.string(record.recoveryPath);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.finish();
}

QByteArray encodeStatus(const StoreStatus& status)
{
    JsonEncoder out;
    out.startObject();
    out.key("dataFolder");
    out.string(status.dataFolder);
    out.key("failing");
    out.integer(status.failing);
    out.key("inRecovery");
    out.integer(status.inRecovery);
    out.key("items");
    out.integer(status.items);
    out.key("locked");
    out.integer(status.locked);
    out.key("nextExpiry");
    if (status.nextExpiry) {
        out.startObject();
        out.key("displayName");
        out.string(status.nextName);
        out.key("expiresAt");
        out.date(*status.nextExpiry);
        out.key("path");
        out.string(status.nextPath);
        out.endObject();
    } else {
        out.null();
    }
    out.key("paused");
    out.boolean(status.paused);
    out.key("running");
    out.boolean(status.running);
    out.endObject();
    return out.finish();
}

} // namespace CommandJson
