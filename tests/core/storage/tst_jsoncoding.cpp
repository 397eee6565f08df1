// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimestampPrinting.h"
#include "core/storage/JsonCoding.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono;

namespace {

Timestamp iso(const char* text)
{
    return *Timestamps::fromIso(text);
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(EPHEMORA_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(name));
    }
    return file.readAll();
}

// A JSON object as (key, raw JSON value) pairs, so that a test can drop or replace one member
// and write anything at all in its place.
using Members = QList<std::pair<QByteArray, QByteArray>>;

const QByteArray missing = "<missing>";

Members changed(Members members, const QByteArray& key, const QByteArray& value)
{
    const auto at = std::find_if(members.begin(), members.end(),
                                 [&](const auto& member) { return member.first == key; });
    if (value == missing) {
        if (at != members.end()) {
            members.erase(at);
        }
    } else if (at != members.end()) {
        at->second = value;
    } else {
        members.emplace_back(key, value);
    }
    return members;
}

QByteArray object(const Members& members)
{
    QByteArray text = "{";
    for (const auto& [key, value] : members) {
        text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
    }
    return text + "}";
}

QByteArray array(const QList<QByteArray>& elements)
{
    return "[" + elements.join(",\n") + "]";
}

Members itemMembers(int n)
{
    return {{"id", "\"ITEM-" + QByteArray::number(n) + "\""},
            {"path", "\"/home/me/file" + QByteArray::number(n) + ".txt\""},
            {"displayName", "\"file" + QByteArray::number(n) + ".txt\""},
            {"addedAt", "\"2025-03-01T14:05:09Z\""},
            {"expiresAt", "\"2025-03-01T16:05:09Z\""},
            {"locked", "false"},
            {"fiveMinuteWarningSent", "true"}};
}

const Members fileTypeRuleMembers{{"id", "\"3F2504E0-4F89-11D3-9A0C-0305E82C3301\""},
                                  {"extensionsCSV", "\".pdf\""},
                                  {"lifespanMinutes", "120"},
                                  {"enabled", "true"}};

const Members folderRuleMembers{{"id", "\"D3E4F5A6-B7C8-49DA-8BEC-FD0E1F2A3B4C\""},
                                {"folderPath", "\"/home/me/Downloads\""},
                                {"lifespanMinutes", "10080"},
                                {"enabled", "true"},
                                {"includeExistingFiles", "false"},
                                {"applyFileTypeRules", "true"},
                                {"createdAt", "\"2025-01-15T08:30:00Z\""},
                                {"lastScanAt", "\"0001-01-01T00:00:00Z\""}};

Members settingsMembers(const QByteArray& fileTypeRule, const QByteArray& folderRule)
{
    return {{"defaultExpirationMinutes", "120"},
            {"useTrash", "true"},
            {"keepPanelOpen", "true"},
            {"pauseAllCountdowns", "false"},
            {"enableExpiryNotifications", "true"},
            {"notifyBeforeMinutes", "5"},
            {"useRecoveryWindow", "true"},
            {"recoveryRetentionHours", "24"},
            {"theme", "\"system\""},
            {"fileTypeRules", "[" + fileTypeRule + "]"},
            {"autoCleanFolders", "[" + folderRule + "]"}};
}

const Members recoveryMembers{{"id", "\"B1C2D3E4-F5A6-4B7C-8D9E-0F1A2B3C4D5E\""},
                              {"originalPath", "\"/home/me/report.pdf\""},
                              {"recoveryPath", "\"/home/me/.local/share/Ephemora/Recovery/a\""},
                              {"displayName", "\"report.pdf\""},
                              {"deletedAt", "\"2025-03-01T16:05:10Z\""},
                              {"purgeAfter", "\"2025-03-02T16:05:10Z\""}};

// Values of the wrong kind for a member, by the kind it should have.
QList<std::pair<const char*, QByteArray>> wrongValues(const QByteArray& key, const char* kind)
{
    QList<std::pair<const char*, QByteArray>> values{{"missing", missing}, {"null", "null"}};
    if (qstrcmp(kind, "string") != 0 && qstrcmp(kind, "date") != 0 && qstrcmp(kind, "uuid") != 0) {
        values.emplace_back("a string", "\"5\"");
    }
    if (qstrcmp(kind, "bool") != 0) {
        values.emplace_back("a boolean", "true");
    }
    if (qstrcmp(kind, "int") != 0) {
        values.emplace_back("a number", "1");
    }
    if (qstrcmp(kind, "int") == 0) {
        values.emplace_back("2.5", "2.5");
        values.emplace_back("2.0", "2.0");
        values.emplace_back("an exponent", "1e2");
        values.emplace_back("beyond 64 bits", "9223372036854775808");
    }
    if (qstrcmp(kind, "date") == 0) {
        values.emplace_back("a fraction", "\"2025-03-01T14:05:09.500Z\"");
        values.emplace_back("an offset", "\"2025-03-01T14:05:09+00:00\"");
        values.emplace_back("no such day", "\"2025-02-29T14:05:09Z\"");
        values.emplace_back("a date only", "\"2025-03-01\"");
    }
    if (qstrcmp(kind, "uuid") == 0) {
        values.emplace_back("not a UUID", "\"not-a-uuid\"");
        values.emplace_back("a UUID in braces", "\"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\"");
        values.emplace_back("an empty text", "\"\"");
    }
    values.emplace_back("an object", "{}");
    values.emplace_back("an array", "[\"" + key + "\"]");
    return values;
}

// Each key's kind, in the order the records declare them.
const QList<std::pair<QByteArray, const char*>> itemKinds{{"id", "string"},
                                                          {"path", "string"},
                                                          {"displayName", "string"},
                                                          {"addedAt", "date"},
                                                          {"expiresAt", "date"},
                                                          {"locked", "bool"},
                                                          {"fiveMinuteWarningSent", "bool"}};

const QList<std::pair<QByteArray, const char*>> settingsKinds{{"defaultExpirationMinutes", "int"},
                                                              {"useTrash", "bool"},
                                                              {"keepPanelOpen", "bool"},
                                                              {"pauseAllCountdowns", "bool"},
                                                              {"enableExpiryNotifications", "bool"},
                                                              {"notifyBeforeMinutes", "int"},
                                                              {"useRecoveryWindow", "bool"},
                                                              {"recoveryRetentionHours", "int"},
                                                              {"theme", "theme"},
                                                              {"fileTypeRules", "list"},
                                                              {"autoCleanFolders", "list"}};

const QList<std::pair<QByteArray, const char*>> fileTypeRuleKinds{
    {"id", "uuid"}, {"extensionsCSV", "string"}, {"lifespanMinutes", "int"}, {"enabled", "bool"}};

const QList<std::pair<QByteArray, const char*>> folderRuleKinds{{"id", "uuid"},
                                                                {"folderPath", "string"},
                                                                {"lifespanMinutes", "int"},
                                                                {"enabled", "bool"},
                                                                {"includeExistingFiles", "bool"},
                                                                {"applyFileTypeRules", "bool"},
                                                                {"createdAt", "date"},
                                                                {"lastScanAt", "date"}};

const QList<std::pair<QByteArray, const char*>> recoveryKinds{{"id", "uuid"},
                                                              {"originalPath", "string"},
                                                              {"recoveryPath", "string"},
                                                              {"displayName", "string"},
                                                              {"deletedAt", "date"},
                                                              {"purgeAfter", "date"}};

// Checks that the members of every object come in ascending key order. Objects are told
// apart by indentation: a line indented less than a key ends the object that key belongs to.
void verifyKeysSorted(const QByteArray& json)
{
    static const QRegularExpression keyLine(u"^( *)\"([^\"]*)\": "_s);
    QMap<qsizetype, QString> lastKeyAtIndent;
    for (const QByteArray& line : json.split('\n')) {
        const QString text = QString::fromUtf8(line);
        qsizetype indent = 0;
        while (indent < text.size() && text[indent] == u' ') {
            ++indent;
        }
        lastKeyAtIndent.removeIf([&](const auto& entry) { return entry.key() > indent; });
        const auto match = keyLine.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QString key = match.captured(2);
        if (lastKeyAtIndent.contains(indent) && !(lastKeyAtIndent[indent] < key)) {
            QFAIL(qPrintable(u"key "_s + key + u" follows "_s + lastKeyAtIndent[indent]));
        }
        lastKeyAtIndent[indent] = key;
    }
}

QList<EphemoraItem> sampleItems()
{
    EphemoraItem plain{u"6C5B2D1E-8F3A-4B7C-9D0E-1F2A3B4C5D6E"_s,
                       u"/home/me/Downloads/report.pdf"_s,
                       u"report.pdf"_s,
                       iso("2025-03-01T14:05:09Z"),
                       iso("2025-03-01T16:05:09Z"),
                       false,
                       false};
    EphemoraItem awkward{u"any text \"quoted\""_s,
                         u"/home/me/tab\there/new\nline/back\\slash/Ünï 日本 😀"_s,
                         u"Ünï 日本 😀"_s,
                         Timestamps::farPast(),
                         iso("9999-12-31T23:59:59Z"),
                         true,
                         true};
    return {plain, awkward, plain};
}

EphemoraSettings sampleSettings()
{
    EphemoraSettings settings = EphemoraSettings::defaults();
    settings.fileTypeRules[0].id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
    settings.fileTypeRules[1].id = QUuid::fromString(u"9a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9"_s);
    settings.fileTypeRules[2].id = QUuid::fromString(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    settings.fileTypeRules[2].enabled = false;
    settings.theme = EphemoraTheme::Light;
    settings.notifyBeforeMinutes = 500; // reading and writing do not clamp
    EphemoraAutoCleanFolderRule folder;
    folder.id = QUuid::fromString(u"d3e4f5a6-b7c8-49da-8bec-fd0e1f2a3b4c"_s);
    folder.folderPath = u"/home/me/Downloads"_s;
    folder.createdAt = iso("2025-01-15T08:30:00Z");
    folder.includeExistingFiles = true;
    settings.autoCleanFolders = {folder};
    return settings;
}

QList<EphemoraRecoveryItem> sampleRecoveryItems()
{
    return {{QUuid::fromString(u"b1c2d3e4-f5a6-4b7c-8d9e-0f1a2b3c4d5e"_s),
             u"/home/me/Downloads/report.pdf"_s,
             u"/home/me/.local/share/Ephemora/Recovery/report 2.pdf"_s, u"report.pdf"_s,
             iso("2025-03-01T16:05:10Z"), iso("2025-03-02T16:05:10Z"), std::nullopt}};
}

} // namespace

class TestJsonCoding : public QObject {
    Q_OBJECT

private slots:
    void itemsRoundTrip();
    void settingsRoundTrip();
    void recoveryItemsRoundTrip();
    void fractionsAreDroppedOnWriting();
    void reEncodingIsByteIdentical();
    void keysAreSortedAndAllWritten();
    void settingsLayoutIsStable();
    void emptyListsAreValid();

    void readsForeignStateFile();
    void readsForeignSettingsFile();
    void readsForeignRecoveryFile();

    void strictItems_data();
    void strictItems();
    void strictSettings_data();
    void strictSettings();
    void strictRecoveryItems_data();
    void strictRecoveryItems();
    void brokenFiles_data();
    void brokenFiles();

    void unknownKeysAreDropped();
    void errorTextSaysWhere();
    void embeddedNulIsKept();
    void loneSurrogateStillWritesValidJson();
};

void TestJsonCoding::itemsRoundTrip()
{
    const QList<EphemoraItem> items = sampleItems();
    QCOMPARE(EphemoraJson::decodeItems(EphemoraJson::encodeItems(items)), items);
}

void TestJsonCoding::settingsRoundTrip()
{
    const EphemoraSettings settings = sampleSettings();
    QString error;
    const auto read = EphemoraJson::decodeSettings(EphemoraJson::encodeSettings(settings), &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(*read, settings);
}

void TestJsonCoding::recoveryItemsRoundTrip()
{
    QList<EphemoraRecoveryItem> items = sampleRecoveryItems();
    QCOMPARE(EphemoraJson::decodeRecoveryItems(EphemoraJson::encodeRecoveryItems(items)), items);
    // A record written ahead of its move keeps the planned entry's identity, to the last bit
    // (inode numbers use all 64 of them on some file systems).
    EphemoraRecoveryItem planned = items[0];
    planned.id = QUuid::fromString(u"c1c2d3e4-f5a6-4b7c-8d9e-0f1a2b3c4d5e"_s);
    planned.plannedEntry = FileIdentity{0xfd01, 0xfffffffffffffff1, -1234567890123, true};
    items.append(planned);
    QCOMPARE(EphemoraJson::decodeRecoveryItems(EphemoraJson::encodeRecoveryItems(items)), items);
}

void TestJsonCoding::fractionsAreDroppedOnWriting()
{
    const Timestamp withFraction = iso("2025-03-01T10:00:00Z") + milliseconds{750};

    EphemoraItem item;
    item.id = u"A"_s;
    item.addedAt = withFraction;
    item.expiresAt = withFraction;
    const QByteArray items = EphemoraJson::encodeItems({item});
    QVERIFY(items.contains("\"2025-03-01T10:00:00Z\""));
    QCOMPARE(EphemoraJson::decodeItems(items)->at(0).expiresAt, iso("2025-03-01T10:00:00Z"));

    EphemoraRecoveryItem record = sampleRecoveryItems()[0];
    record.deletedAt = withFraction;
    const auto records =
        EphemoraJson::decodeRecoveryItems(EphemoraJson::encodeRecoveryItems({record}));
    QCOMPARE(records->at(0).deletedAt, iso("2025-03-01T10:00:00Z"));

    EphemoraSettings settings = sampleSettings();
    settings.autoCleanFolders[0].createdAt = withFraction;
    const auto read = EphemoraJson::decodeSettings(EphemoraJson::encodeSettings(settings));
    QCOMPARE(read->autoCleanFolders[0].createdAt, iso("2025-03-01T10:00:00Z"));
}

void TestJsonCoding::reEncodingIsByteIdentical()
{
    const QByteArray items = EphemoraJson::encodeItems(sampleItems());
    QCOMPARE(EphemoraJson::encodeItems(sampleItems()), items);
    QCOMPARE(EphemoraJson::encodeItems(*EphemoraJson::decodeItems(items)), items);

    const QByteArray settings = EphemoraJson::encodeSettings(sampleSettings());
    QCOMPARE(EphemoraJson::encodeSettings(*EphemoraJson::decodeSettings(settings)), settings);

    const QByteArray records = EphemoraJson::encodeRecoveryItems(sampleRecoveryItems());
    QCOMPARE(EphemoraJson::encodeRecoveryItems(*EphemoraJson::decodeRecoveryItems(records)),
             records);
}

void TestJsonCoding::keysAreSortedAndAllWritten()
{
    EphemoraItem defaultItem; // false flags and empty texts are written too
    const QByteArray items = EphemoraJson::encodeItems({defaultItem});
    verifyKeysSorted(items);
    for (const auto& [key, kind] : itemKinds) {
        QVERIFY2(items.contains("\"" + key + "\": "), key.constData());
    }

    const QByteArray settings = EphemoraJson::encodeSettings(sampleSettings());
    verifyKeysSorted(settings);
    for (const auto* kinds : {&settingsKinds, &fileTypeRuleKinds, &folderRuleKinds}) {
        for (const auto& [key, kind] : *kinds) {
            QVERIFY2(settings.contains("\"" + key + "\": "), key.constData());
        }
    }

    const QByteArray records = EphemoraJson::encodeRecoveryItems(sampleRecoveryItems());
    verifyKeysSorted(records);
    for (const auto& [key, kind] : recoveryKinds) {
        QVERIFY2(records.contains("\"" + key + "\": "), key.constData());
    }
}

void TestJsonCoding::settingsLayoutIsStable()
{
    // Saves of an unchanged record must stay byte-identical across versions too.
    QCOMPARE(EphemoraJson::encodeSettings(sampleSettings()), fixture(u"settings-written.json"_s));
}

void TestJsonCoding::emptyListsAreValid()
{
    QCOMPARE(EphemoraJson::decodeItems("[]"), QList<EphemoraItem>{});
    QCOMPARE(EphemoraJson::decodeRecoveryItems(" [ ]\n"), QList<EphemoraRecoveryItem>{});
    QCOMPARE(EphemoraJson::decodeItems(EphemoraJson::encodeItems({})), QList<EphemoraItem>{});

    EphemoraSettings settings = sampleSettings();
    settings.fileTypeRules.clear();
    settings.autoCleanFolders.clear();
    QCOMPARE(EphemoraJson::decodeSettings(EphemoraJson::encodeSettings(settings)), settings);
}

void TestJsonCoding::readsForeignStateFile()
{
    QString error;
    const auto items = EphemoraJson::decodeItems(fixture(u"state-foreign.json"_s), &error);
    QVERIFY2(items, qPrintable(error));
    QCOMPARE(items->size(), 3);

    const EphemoraItem& first = items->at(0);
    QCOMPARE(first.id, u"6C5B2D1E-8F3A-4B7C-9D0E-1F2A3B4C5D6E"_s);
    QCOMPARE(first.path, u"/home/me/Downloads/report.pdf"_s);
    QCOMPARE(first.displayName, u"report.pdf"_s);
    QCOMPARE(first.addedAt, iso("2025-03-01T14:05:09Z"));
    QCOMPARE(first.expiresAt, iso("2025-03-01T16:05:09Z"));
    QVERIFY(!first.locked);
    QVERIFY(!first.fiveMinuteWarningSent);

    const EphemoraItem& second = items->at(1);
    QCOMPARE(second.id, u"not a uuid at all"_s);
    QCOMPARE(second.displayName, u"Café 😀"_s);
    QCOMPARE(second.path, u"/home/me/Café 😀"_s);
    QCOMPARE(second.addedAt, iso("2024-02-29T23:59:59Z"));
    QVERIFY(second.locked);
    QVERIFY(second.fiveMinuteWarningSent);

    // Same id and path as the first: both kept, nothing merged.
    const EphemoraItem& third = items->at(2);
    QCOMPARE(third.id, first.id);
    QCOMPARE(third.path, first.path);
    QCOMPARE(third.displayName, u"Ünïcødé – 日本語.txt"_s);
    QCOMPARE(third.addedAt, Timestamps::farPast());
}

void TestJsonCoding::readsForeignSettingsFile()
{
    QString error;
    const auto settings = EphemoraJson::decodeSettings(fixture(u"settings-foreign.json"_s), &error);
    QVERIFY2(settings, qPrintable(error));
    QCOMPARE(settings->defaultExpirationMinutes, 60);
    QVERIFY(!settings->useTrash);
    QVERIFY(!settings->keepPanelOpen);
    QVERIFY(settings->pauseAllCountdowns);
    QVERIFY(!settings->enableExpiryNotifications);
    QCOMPARE(settings->notifyBeforeMinutes, 500); // out of range, but read as it stands
    QVERIFY(!settings->useRecoveryWindow);
    QCOMPARE(settings->recoveryRetentionHours, 0);
    QCOMPARE(settings->theme, EphemoraTheme::Dark);

    QCOMPARE(settings->fileTypeRules.size(), 2);
    QCOMPARE(settings->fileTypeRules[0].id,
             QUuid::fromString(u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s));
    QCOMPARE(settings->fileTypeRules[0].extensionsCSV, u".zip,.rar,.7z"_s);
    QCOMPARE(settings->fileTypeRules[0].lifespanMinutes, 10080);
    QVERIFY(settings->fileTypeRules[0].enabled);
    QCOMPARE(settings->fileTypeRules[1].extensionsCSV, u"PDF; .Png ,jpg"_s);
    QCOMPARE(settings->fileTypeRules[1].lifespanMinutes, 0);
    QVERIFY(!settings->fileTypeRules[1].enabled);

    QCOMPARE(settings->autoCleanFolders.size(), 1);
    const EphemoraAutoCleanFolderRule& folder = settings->autoCleanFolders[0];
    QCOMPARE(folder.id, QUuid::fromString(u"D3E4F5A6-B7C8-49DA-8BEC-FD0E1F2A3B4C"_s));
    QCOMPARE(folder.folderPath, u"/home/me/Downloads"_s);
    QCOMPARE(folder.lifespanMinutes, 1440);
    QVERIFY(folder.enabled);
    QVERIFY(folder.includeExistingFiles);
    QVERIFY(!folder.applyFileTypeRules);
    QCOMPARE(folder.createdAt, iso("2025-01-15T08:30:00Z"));
    QCOMPARE(folder.lastScanAt, Timestamps::farPast());
}

void TestJsonCoding::readsForeignRecoveryFile()
{
    QString error;
    const auto records =
        EphemoraJson::decodeRecoveryItems(fixture(u"recovery-foreign.json"_s), &error);
    QVERIFY2(records, qPrintable(error));
    QCOMPARE(records->size(), 2);
    const EphemoraRecoveryItem expected{
        QUuid::fromString(u"B1C2D3E4-F5A6-4B7C-8D9E-0F1A2B3C4D5E"_s),
        u"/home/me/Downloads/report.pdf"_s,
        u"/home/me/.local/share/Ephemora/Recovery/report 2.pdf"_s,
        u"report.pdf"_s,
        iso("2025-03-01T16:05:10Z"),
        iso("2025-03-02T16:05:10Z"),
        std::nullopt};
    QCOMPARE(records->at(0), expected);
    QCOMPARE(records->at(1).originalPath, u"/home/me/Fotos – Sommer"_s);
}

void TestJsonCoding::strictItems_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");

    // The third of three items is spoilt; the other two are complete.
    const auto file = [](const QByteArray& key, const QByteArray& value) {
        return array({object(itemMembers(1)), object(itemMembers(2)),
                      object(changed(itemMembers(3), key, value))});
    };
    for (const auto& [key, kind] : itemKinds) {
        for (const auto& [what, value] : wrongValues(key, kind)) {
            QTest::addRow("%s %s", key.constData(), what) << file(key, value) << false;
        }
    }
    QTest::newRow("lower-case date designator")
        << file("expiresAt", "\"2025-03-01T16:05:09z\"") << false;
    QTest::newRow("date with spaces") << file("addedAt", "\"2025-03-01 14:05:09Z\"") << false;

    QTest::newRow("escaped surrogate pair") << file("displayName", "\"\\ud83d\\ude00\"") << true;
    QTest::newRow("Hangul, which shares the lead byte of surrogates")
        << file("displayName", "\"\xed\x95\x9c\xea\xb8\x80\"") << true;
    QTest::newRow("id not a UUID") << file("id", "\"whatever\"") << true;
    QTest::newRow("empty id") << file("id", "\"\"") << true;
    QTest::newRow("extra key") << file("colour", "[1, {\"x\": null}]") << true;
    QTest::newRow("element not an object") << array({object(itemMembers(1)), "\"item\""}) << false;
    QTest::newRow("top level an object") << object(itemMembers(1)) << false;
}

void TestJsonCoding::strictItems()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QString error;
    const auto items = EphemoraJson::decodeItems(json, &error);
    QCOMPARE(items.has_value(), readable);
    QCOMPARE(error.isEmpty(), readable);
    if (readable) {
        QCOMPARE(items->size(), 3);
    }
}

void TestJsonCoding::strictSettings_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");

    const auto file = [](const QByteArray& where, const QByteArray& key, const QByteArray& value) {
        const QByteArray rule =
            object(where == "fileTypeRules" ? changed(fileTypeRuleMembers, key, value)
                                            : fileTypeRuleMembers);
        const QByteArray folder =
            object(where == "autoCleanFolders" ? changed(folderRuleMembers, key, value)
                                               : folderRuleMembers);
        const Members top = settingsMembers(rule, folder);
        return object(where == "settings" ? changed(top, key, value) : top);
    };

    const std::tuple<QByteArray, const QList<std::pair<QByteArray, const char*>>*> levels[] = {
        {"settings", &settingsKinds},
        {"fileTypeRules", &fileTypeRuleKinds},
        {"autoCleanFolders", &folderRuleKinds}};
    for (const auto& [where, kinds] : levels) {
        for (const auto& [key, kind] : *kinds) {
            for (const auto& [what, value] : wrongValues(key, kind)) {
                if (qstrcmp(kind, "list") == 0 && value.startsWith('[')) {
                    continue; // an array is the right type for a list
                }
                QTest::addRow("%s %s %s", where.constData(), key.constData(), what)
                    << file(where, key, value) << false;
            }
        }
        QTest::addRow("%s extra key", where.constData())
            << file(where, "somethingNew", "{\"a\": [null]}") << true;
    }
    QTest::newRow("theme sepia") << file("settings", "theme", "\"sepia\"") << false;
    QTest::newRow("theme capitalised") << file("settings", "theme", "\"Dark\"") << false;
    QTest::newRow("theme dark") << file("settings", "theme", "\"dark\"") << true;
    QTest::newRow("lower-case rule id")
        << file("fileTypeRules", "id", "\"3f2504e0-4f89-11d3-9a0c-0305e82c3301\"") << true;
    QTest::newRow("rule not an object")
        << object(settingsMembers("7", object(folderRuleMembers))) << false;
    QTest::newRow("negative integer") << file("settings", "notifyBeforeMinutes", "-3") << true;
    QTest::newRow("lowest 64-bit integer")
        << file("settings", "defaultExpirationMinutes", "-9223372036854775808") << true;
    QTest::newRow("top level an array") << array({file("settings", "theme", "\"dark\"")}) << false;
}

void TestJsonCoding::strictSettings()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QString error;
    const auto settings = EphemoraJson::decodeSettings(json, &error);
    QCOMPARE(settings.has_value(), readable);
    QCOMPARE(error.isEmpty(), readable);
}

void TestJsonCoding::strictRecoveryItems_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");

    const auto file = [](const QByteArray& key, const QByteArray& value) {
        return array({object(recoveryMembers), object(changed(recoveryMembers, key, value))});
    };
    for (const auto& [key, kind] : recoveryKinds) {
        for (const auto& [what, value] : wrongValues(key, kind)) {
            QTest::addRow("%s %s", key.constData(), what) << file(key, value) << false;
        }
    }
    QTest::newRow("extra key") << file("size", "1234") << true;
    QTest::newRow("top level an object") << object(recoveryMembers) << false;
}

void TestJsonCoding::strictRecoveryItems()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QString error;
    const auto records = EphemoraJson::decodeRecoveryItems(json, &error);
    QCOMPARE(records.has_value(), readable);
    QCOMPARE(error.isEmpty(), readable);
}

void TestJsonCoding::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("json");

    const QByteArray valid = array({object(itemMembers(1))});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("white space") << " \n"_ba;
    QTest::newRow("cut short") << valid.left(valid.size() - 5);
    QTest::newRow("trailing text") << valid + " []";
    QTest::newRow("NUL then trailing text") << valid + QByteArray("\0 []", 4);
    QTest::newRow("raw NUL in a string")
        << array({object(changed(itemMembers(1), "path", QByteArray("\"/home/a\0b\"", 11)))});
    QTest::newRow("trailing comma") << "[" + object(itemMembers(1)) + ",]";
    QTest::newRow("comment") << "// items\n" + valid;
    QTest::newRow("invalid UTF-8")
        << array({object(changed(itemMembers(1), "path", "\"/home/\xff\xfe\""))});
    QTest::newRow("overlong UTF-8")
        << array({object(changed(itemMembers(1), "path", "\"/home/\xc0\xaf\""))});
    QTest::newRow("escaped lone low surrogate")
        << array({object(changed(itemMembers(1), "path", "\"/home/\\udc00\""))});
    QTest::newRow("escaped lone high surrogate")
        << array({object(changed(itemMembers(1), "path", "\"/home/\\ud800x\""))});
    QTest::newRow("NaN") << array({object(changed(itemMembers(1), "locked", "NaN"))});
    QTest::newRow("single quotes") << array({object(changed(itemMembers(1), "id", "'x'"))});
    QTest::newRow("deeply nested") << QByteArray(100000, '[') + QByteArray(100000, ']');
}

void TestJsonCoding::brokenFiles()
{
    QFETCH(QByteArray, json);
    QString error;
    QVERIFY(!EphemoraJson::decodeItems(json, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!EphemoraJson::decodeRecoveryItems(json));
    QVERIFY(!EphemoraJson::decodeSettings(json));
}

void TestJsonCoding::unknownKeysAreDropped()
{
    const QByteArray items = fixture(u"state-foreign.json"_s);
    QVERIFY(items.contains("\"comment\""));
    const QByteArray rewritten = EphemoraJson::encodeItems(*EphemoraJson::decodeItems(items));
    QVERIFY(!rewritten.contains("comment"));

    const QByteArray settings = fixture(u"settings-foreign.json"_s);
    const QByteArray settingsRewritten =
        EphemoraJson::encodeSettings(*EphemoraJson::decodeSettings(settings));
    for (const char* key : {"windowFrame", "colour", "lastSeenFiles"}) {
        QVERIFY(settings.contains(key));
        QVERIFY2(!settingsRewritten.contains(key), key);
    }

    const QByteArray records = fixture(u"recovery-foreign.json"_s);
    QVERIFY(!EphemoraJson::encodeRecoveryItems(*EphemoraJson::decodeRecoveryItems(records))
                 .contains("size"));
}

void TestJsonCoding::errorTextSaysWhere()
{
    const QByteArray json =
        array({object(itemMembers(1)), object(itemMembers(2)),
               object(changed(itemMembers(3), "fiveMinuteWarningSent", missing))});
    QString error;
    QVERIFY(!EphemoraJson::decodeItems(json, &error));
    QCOMPARE(error, u"item 3: missing key fiveMinuteWarningSent"_s);

    const QByteArray settings = object(settingsMembers(
        object(changed(fileTypeRuleMembers, "lifespanMinutes", "2.5")), object(folderRuleMembers)));
    QVERIFY(!EphemoraJson::decodeSettings(settings, &error));
    QCOMPARE(error, u"fileTypeRules 1: lifespanMinutes is not an integer"_s);
}

void TestJsonCoding::embeddedNulIsKept()
{
    // The file layer refuses such a path later; here it must not be cut short into another.
    const QByteArray json =
        array({object(changed(itemMembers(1), "path", "\"/home/me/a\\u0000/etc/passwd\""))});
    const auto items = EphemoraJson::decodeItems(json);
    QVERIFY(items);
    QCOMPARE(items->at(0).path, u"/home/me/a"_s + QChar(0) + u"/etc/passwd"_s);
    QCOMPARE(EphemoraJson::decodeItems(EphemoraJson::encodeItems(*items)), items);
}

void TestJsonCoding::loneSurrogateStillWritesValidJson()
{
    EphemoraItem item;
    item.id = u"A"_s;
    item.displayName = u"bad "_s + QChar(0xd800);
    item.path = u"/ok"_s;
    const auto read = EphemoraJson::decodeItems(EphemoraJson::encodeItems({item}));
    QVERIFY(read);
    QCOMPARE(read->at(0).path, u"/ok"_s);
    QVERIFY(read->at(0).displayName.startsWith(u"bad "_s));
}

QTEST_GUILESS_MAIN(TestJsonCoding)
#include "tst_jsoncoding.moc"
