// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/JsonCoding.h"

#include "core/model/Uuids.h"
// Before RapidJSON's other headers, for the settings all of them share.
#include "core/storage/JsonEncoder.h"
#include "core/text/Utf8.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---- Writing -------------------------------------------------------------------------------

// A rough size of the output, so that the buffer grows once or not at all.
std::size_t textSize(const QString& text)
{
    return static_cast<std::size_t>(text.size());
}

void writeItem(JsonEncoder& out, const EphemoraItem& item)
{
    out.startObject();
    out.key("addedAt");
    out.date(item.addedAt);
    out.key("displayName");
    out.string(item.displayName);
    out.key("expiresAt");
    out.date(item.expiresAt);
    out.key("fiveMinuteWarningSent");
    out.boolean(item.fiveMinuteWarningSent);
    out.key("id");
    out.string(item.id);
    out.key("locked");
    out.boolean(item.locked);
    out.key("path");
    out.string(item.path);
    out.endObject();
}

void writeFileTypeRule(JsonEncoder& out, const EphemoraFileTypeRule& rule)
{
    out.startObject();
    out.key("enabled");
    out.boolean(rule.enabled);
    out.key("extensionsCSV");
    out.string(rule.extensionsCSV);
    out.key("id");
    out.uuid(rule.id);
    out.key("lifespanMinutes");
    out.integer(rule.lifespanMinutes);
    out.endObject();
}

void writeFolderRule(JsonEncoder& out, const EphemoraAutoCleanFolderRule& rule)
{
    out.startObject();
    out.key("applyFileTypeRules");
    out.boolean(rule.applyFileTypeRules);
    out.key("createdAt");
    out.date(rule.createdAt);
    out.key("enabled");
    out.boolean(rule.enabled);
    out.key("folderPath");
    out.string(rule.folderPath);
    out.key("id");
    out.uuid(rule.id);
    out.key("includeExistingFiles");
    out.boolean(rule.includeExistingFiles);
    out.key("lastScanAt");
    out.date(rule.lastScanAt);
    out.key("lifespanMinutes");
    out.integer(rule.lifespanMinutes);
    out.endObject();
}

void writeRecoveryItem(JsonEncoder& out, const EphemoraRecoveryItem& item)
{
    out.startObject();
    out.key("deletedAt");
    out.date(item.deletedAt);
    out.key("displayName");
    out.string(item.displayName);
    out.key("id");
    out.uuid(item.id);
    out.key("originalPath");
    out.string(item.originalPath);
    if (item.plannedEntry) {
        out.key("plannedEntry");
        out.startObject();
        out.key("birthTime");
        out.boolean(item.plannedEntry->birthTime);
        out.key("device");
        out.unsignedInteger(item.plannedEntry->device);
        out.key("inode");
        out.unsignedInteger(item.plannedEntry->inode);
        out.key("nanoseconds");
        out.integer(item.plannedEntry->nanoseconds);
        out.endObject();
    }
    out.key("purgeAfter");
    out.date(item.purgeAfter);
    out.key("recoveryPath");
    out.string(item.recoveryPath);
    out.endObject();
}

// ---- Reading -------------------------------------------------------------------------------

using Value = rapidjson::Value;

// Reads the members of one object strictly and keeps the first failure as text for the log.
// Where the object sits ("item 3") is only turned into text when something fails.
class ObjectReader {
public:
    ObjectReader(const Value& object, const char* label, qsizetype index, QString* error)
        : m_object(object)
        , m_label(label)
        , m_index(index)
        , m_error(error)
    {
    }

    bool string(const char* key, QString& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsString()) {
            return fail(key, "is not a string");
        }
        // The parser checks the file's bytes, but an escaped lone surrogate (such as DC00) still
        // comes out as a byte sequence that is not UTF-8; it would read as U+FFFD and so name
        // another file. Such sequences all start with 0xED, which is rare in real text.
        const QByteArrayView bytes(value->GetString(), value->GetStringLength());
        if (bytes.contains(char(0xed)) && !Utf8::isValid(bytes)) {
            return fail(key, "is not valid Unicode");
        }
        out = QString::fromUtf8(bytes);
        return true;
    }

    bool boolean(const char* key, bool& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsBool()) {
            return fail(key, "is not a boolean");
        }
        out = value->GetBool();
        return true;
    }

    // A JSON integer from 0 to 2^64 - 1.
    bool unsignedInteger(const char* key, quint64& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsUint64()) {
            return fail(key, "is not an unsigned integer");
        }
        out = value->GetUint64();
        return true;
    }

    // A JSON integer within 64 bits; 2.5 and 2.0 are not integers.
    bool integer(const char* key, qint64& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsInt64()) {
            return fail(key, "is not an integer");
        }
        out = value->GetInt64();
        return true;
    }

    bool date(const char* key, Timestamp& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsString()) {
            return fail(key, "is not a date");
        }
        const auto time = Timestamps::fromIso(view(*value));
        if (!time) {
            return fail(key, "is not a date");
        }
        out = *time;
        return true;
    }

    bool uuid(const char* key, QUuid& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsString()) {
            return fail(key, "is not a UUID");
        }
        const auto id = Uuids::fromText(view(*value));
        if (!id) {
            return fail(key, "is not a UUID");
        }
        out = *id;
        return true;
    }

    bool theme(const char* key, EphemoraTheme& out)
    {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        if (!value->IsString()) {
            return fail(key, "is not a string");
        }
        const auto theme = Themes::fromStoredText(view(*value));
        if (!theme) {
            return fail(key, "is not a known theme");
        }
        out = *theme;
        return true;
    }

    const Value* array(const char* key)
    {
        const Value* value = find(key);
        if (value && !value->IsArray()) {
            fail(key, "is not an array");
            return nullptr;
        }
        return value;
    }

    bool fail(const char* key, const char* problem)
    {
        if (m_error) {
            *m_error = where() + QLatin1StringView(key) + u' ' + QLatin1StringView(problem);
        }
        return false;
    }

private:
    static std::string_view view(const Value& value)
    {
        return {value.GetString(), value.GetStringLength()};
    }

    const Value* find(const char* key)
    {
        const auto member = m_object.FindMember(key);
        if (member == m_object.MemberEnd()) {
            if (m_error) {
                *m_error = where() + u"missing key "_s + QLatin1StringView(key);
            }
            return nullptr;
        }
        return &member->value;
    }

    QString where() const
    {
        QString text = QLatin1StringView(m_label);
        if (m_index >= 0) {
            text += u' ' + QString::number(m_index + 1);
        }
        return text + u": "_s;
    }

    const Value& m_object;
    const char* m_label;
    qsizetype m_index;
    QString* m_error;
};

bool fail(QString* error, QString text)
{
    if (error) {
        *error = std::move(text);
    }
    return false;
}

// Parses a private copy of json in place into document, whose strings then point into text: it
// must live as long as the document.
bool parse(rapidjson::Document& document, QByteArrayView json, QByteArray& text, QString* error)
{
    // The whole text is checked as UTF-8 in one fast pass; outside strings JSON is ASCII, so
    // this is the same test as the parser's own, at a fraction of its cost.
    if (!Utf8::isValid(json)) {
        return fail(error, u"not valid UTF-8"_s);
    }
    // The in-place parser stops at a NUL byte, which JSON never holds outside an escape.
    if (json.contains('\0')) {
        return fail(error, u"not valid JSON: a NUL byte"_s);
    }
    // The spare bytes keep the parser's 16-byte reads past the terminator inside the buffer.
    text.reserve(json.size() + 16);
    text.append(json);
    // Iterative: a deeply nested file must fail cleanly, not run the stack out. In place: the
    // strings are decoded within the copy instead of being copied out of it once more.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    document.ParseInsitu<flags>(text.data());
    if (document.HasParseError()) {
        return fail(error,
                    u"not valid JSON at byte "_s + QString::number(document.GetErrorOffset()) +
                        u": "_s +
                        QLatin1StringView(rapidjson::GetParseError_En(document.GetParseError())));
    }
    return true;
}

bool isObject(const Value& value, const char* label, qsizetype index, QString* error)
{
    if (value.IsObject()) {
        return true;
    }
    return fail(error, QLatin1StringView(label) + u' ' + QString::number(index + 1) +
                           u": not an object"_s);
}

bool readItem(const Value& value, qsizetype index, EphemoraItem& item, QString* error)
{
    if (!isObject(value, "item", index, error)) {
        return false;
    }
    ObjectReader in(value, "item", index, error);
    return in.string("id", item.id) && in.string("path", item.path) &&
           in.string("displayName", item.displayName) && in.date("addedAt", item.addedAt) &&
           in.date("expiresAt", item.expiresAt) && in.boolean("locked", item.locked) &&
           in.boolean("fiveMinuteWarningSent", item.fiveMinuteWarningSent);
}

bool readFileTypeRule(const Value& value, qsizetype index, EphemoraFileTypeRule& rule,
                      QString* error)
{
    if (!isObject(value, "fileTypeRules", index, error)) {
        return false;
    }
    ObjectReader in(value, "fileTypeRules", index, error);
    return in.uuid("id", rule.id) && in.string("extensionsCSV", rule.extensionsCSV) &&
           in.integer("lifespanMinutes", rule.lifespanMinutes) &&
           in.boolean("enabled", rule.enabled);
}

bool readFolderRule(const Value& value, qsizetype index, EphemoraAutoCleanFolderRule& rule,
                    QString* error)
{
    if (!isObject(value, "autoCleanFolders", index, error)) {
        return false;
    }
    ObjectReader in(value, "autoCleanFolders", index, error);
    return in.uuid("id", rule.id) && in.string("folderPath", rule.folderPath) &&
           in.integer("lifespanMinutes", rule.lifespanMinutes) &&
           in.boolean("enabled", rule.enabled) &&
           in.boolean("includeExistingFiles", rule.includeExistingFiles) &&
           in.boolean("applyFileTypeRules", rule.applyFileTypeRules) &&
           in.date("createdAt", rule.createdAt) && in.date("lastScanAt", rule.lastScanAt);
}

bool readRecoveryItem(const Value& value, qsizetype index, EphemoraRecoveryItem& item,
                      QString* error)
{
    if (!isObject(value, "recovery item", index, error)) {
        return false;
    }
    ObjectReader in(value, "recovery item", index, error);
    if (!(in.uuid("id", item.id) && in.string("originalPath", item.originalPath) &&
          in.string("recoveryPath", item.recoveryPath) &&
          in.string("displayName", item.displayName) && in.date("deletedAt", item.deletedAt) &&
          in.date("purgeAfter", item.purgeAfter))) {
        return false;
    }
    // Optional: older versions never wrote it.
    item.plannedEntry.reset();
    const auto planned = value.FindMember("plannedEntry");
    if (planned == value.MemberEnd()) {
        return true;
    }
    if (!planned->value.IsObject()) {
        return in.fail("plannedEntry", "is not an object");
    }
    FileIdentity identity;
    ObjectReader entry(planned->value, "recovery item plannedEntry", index, error);
    if (!(entry.boolean("birthTime", identity.birthTime) &&
          entry.unsignedInteger("device", identity.device) &&
          entry.unsignedInteger("inode", identity.inode) &&
          entry.integer("nanoseconds", identity.nanoseconds))) {
        return false;
    }
    item.plannedEntry = identity;
    return true;
}

// Reads an array with one record per element; any bad element fails the whole list.
template <typename Record, typename ReadOne>
bool readList(const Value& array, QList<Record>& out, QString* error, ReadOne readOne)
{
    out.clear();
    out.reserve(array.Size());
    qsizetype index = 0;
    for (const Value& element : array.GetArray()) {
        if (!readOne(element, index++, out.emplace_back(), error)) {
            return false;
        }
    }
    return true;
}

// A data file whose top level is such an array.
template <typename Record, typename ReadOne>
std::optional<QList<Record>> decodeList(QByteArrayView json, QString* error, ReadOne readOne)
{
    QByteArray text; // holds the document's strings
    rapidjson::Document document;
    if (!parse(document, json, text, error)) {
        return std::nullopt;
    }
    if (!document.IsArray()) {
        fail(error, u"the top level is not an array"_s);
        return std::nullopt;
    }
    QList<Record> records;
    if (!readList(document, records, error, readOne)) {
        return std::nullopt;
    }
    return records;
}

} // namespace

namespace EphemoraJson {

QByteArray encodeItems(const QList<EphemoraItem>& items)
{
    std::size_t expected = 16;
    for (const EphemoraItem& item : items) {
        expected += 240 + textSize(item.path) + textSize(item.displayName) + textSize(item.id);
    }
    JsonEncoder out(expected);
    out.startArray();
    for (const EphemoraItem& item : items) {
        writeItem(out, item);
    }
    out.endArray();
    return out.finish();
}

QByteArray encodeSettings(const EphemoraSettings& settings)
{
    JsonEncoder out(4096);
    out.startObject();
    out.key("autoCleanFolders");
    out.startArray();
    for (const EphemoraAutoCleanFolderRule& rule : settings.autoCleanFolders) {
        writeFolderRule(out, rule);
    }
    out.endArray();
    out.key("defaultExpirationMinutes");
    out.integer(settings.defaultExpirationMinutes);
    out.key("enableExpiryNotifications");
    out.boolean(settings.enableExpiryNotifications);
    out.key("fileTypeRules");
    out.startArray();
    for (const EphemoraFileTypeRule& rule : settings.fileTypeRules) {
        writeFileTypeRule(out, rule);
    }
    out.endArray();
    out.key("keepPanelOpen");
    out.boolean(settings.keepPanelOpen);
    out.key("notifyBeforeMinutes");
    out.integer(settings.notifyBeforeMinutes);
    out.key("pauseAllCountdowns");
    out.boolean(settings.pauseAllCountdowns);
    out.key("recoveryRetentionHours");
    out.integer(settings.recoveryRetentionHours);
    out.key("theme");
    out.ascii(Themes::storedText(settings.theme));
    out.key("useRecoveryWindow");
    out.boolean(settings.useRecoveryWindow);
    out.key("useTrash");
    out.boolean(settings.useTrash);
    out.endObject();
    return out.finish();
}

QByteArray encodeRecoveryItems(const QList<EphemoraRecoveryItem>& items)
{
    std::size_t expected = 16;
    for (const EphemoraRecoveryItem& item : items) {
        expected += 280 + textSize(item.originalPath) + textSize(item.recoveryPath) +
                    textSize(item.displayName) + (item.plannedEntry ? 120 : 0);
    }
    JsonEncoder out(expected);
    out.startArray();
    for (const EphemoraRecoveryItem& item : items) {
        writeRecoveryItem(out, item);
    }
    out.endArray();
    return out.finish();
}

std::optional<QList<EphemoraItem>> decodeItems(QByteArrayView json, QString* error)
{
    return decodeList<EphemoraItem>(json, error, readItem);
}

std::optional<EphemoraSettings> decodeSettings(QByteArrayView json, QString* error)
{
    QByteArray text; // holds the document's strings
    rapidjson::Document document;
    if (!parse(document, json, text, error)) {
        return std::nullopt;
    }
    if (!document.IsObject()) {
        fail(error, u"the top level is not an object"_s);
        return std::nullopt;
    }

    EphemoraSettings settings;
    ObjectReader in(document, "settings", -1, error);
    const bool scalarsRead =
        in.integer("defaultExpirationMinutes", settings.defaultExpirationMinutes) &&
        in.boolean("useTrash", settings.useTrash) &&
        in.boolean("keepPanelOpen", settings.keepPanelOpen) &&
        in.boolean("pauseAllCountdowns", settings.pauseAllCountdowns) &&
        in.boolean("enableExpiryNotifications", settings.enableExpiryNotifications) &&
        in.integer("notifyBeforeMinutes", settings.notifyBeforeMinutes) &&
        in.boolean("useRecoveryWindow", settings.useRecoveryWindow) &&
        in.integer("recoveryRetentionHours", settings.recoveryRetentionHours) &&
        in.theme("theme", settings.theme);
    if (!scalarsRead) {
        return std::nullopt;
    }

    const Value* fileTypeRules = in.array("fileTypeRules");
    if (!fileTypeRules ||
        !readList(*fileTypeRules, settings.fileTypeRules, error, readFileTypeRule)) {
        return std::nullopt;
    }
    const Value* folders = in.array("autoCleanFolders");
    if (!folders || !readList(*folders, settings.autoCleanFolders, error, readFolderRule)) {
        return std::nullopt;
    }
    return settings;
}

std::optional<QList<EphemoraRecoveryItem>> decodeRecoveryItems(QByteArrayView json, QString* error)
{
    return decodeList<EphemoraRecoveryItem>(json, error, readRecoveryItem);
}

} // namespace EphemoraJson
