// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/CommandJson.h"

#include "core/model/Uuids.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

// Keys are written in ascending order by hand: each shape's key set is fixed.
class Writer {
public:
    Writer() { m_writer.SetIndent(' ', 2); }

    void key(const char* name) { m_writer.Key(name); }
    void text(const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        m_writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
    }
    // An empty text is written as null: "there is none".
    void textOrNull(const QString& value)
    {
        if (value.isEmpty()) {
            m_writer.Null();
        } else {
            text(value);
        }
    }
    void date(Timestamp time)
    {
        const QByteArray iso = Timestamps::toIso(time);
        m_writer.String(iso.constData(), rapidjson::SizeType(iso.size()));
    }
    void integer(qint64 value) { m_writer.Int64(value); }
    void boolean(bool value) { m_writer.Bool(value); }
    void null() { m_writer.Null(); }
    void startObject() { m_writer.StartObject(); }
    void endObject() { m_writer.EndObject(); }
    void startArray() { m_writer.StartArray(); }
    void endArray() { m_writer.EndArray(); }

    QByteArray finish()
    {
        return QByteArray(m_buffer.GetString(), qsizetype(m_buffer.GetSize())) + '\n';
    }

private:
    rapidjson::StringBuffer m_buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> m_writer{m_buffer};
};

} // namespace

namespace CommandJson {

QByteArray encodeItems(const QList<ListedItem>& items)
{
    Writer out;
    out.startObject();
    out.key("items");
    out.startArray();
    for (const ListedItem& entry : items) {
        out.startObject();
        out.key("addedAt");
        out.date(entry.item.addedAt);
        out.key("displayName");
        out.text(entry.item.displayName);
        out.key("expiresAt");
        out.date(entry.item.expiresAt);
        out.key("failure");
        out.textOrNull(entry.failure);
        out.key("id");
        out.text(entry.item.id);
        out.key("locked");
        out.boolean(entry.item.locked);
        out.key("path");
        out.text(entry.item.path);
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
    Writer out;
    out.startObject();
    out.key("records");
    out.startArray();
    for (const ListedRecord& entry : records) {
        const EphemoraRecoveryItem& record = entry.record;
        out.startObject();
        out.key("deletedAt");
        out.date(record.deletedAt);
        out.key("displayName");
        out.text(record.displayName);
        out.key("failure");
        out.textOrNull(entry.failure);
        out.key("id");
        out.text(Uuids::toText(record.id));
        out.key("originalPath");
        out.text(record.originalPath);
        out.key("purgeAfter");
        out.date(record.purgeAfter);
        out.key("recoveryPath");
        out.text(record.recoveryPath);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.finish();
}

QByteArray encodeStatus(const StoreStatus& status)
{
    Writer out;
    out.startObject();
    out.key("dataFolder");
    out.text(status.dataFolder);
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
        out.text(status.nextName);
        out.key("expiresAt");
        out.date(*status.nextExpiry);
        out.key("path");
        out.text(status.nextPath);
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
