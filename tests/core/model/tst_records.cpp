// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimestampPrinting.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraSettings.h"
#include "core/model/FileTypeMatcher.h"
#include "core/model/Uuids.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono;

Q_DECLARE_METATYPE(EphemoraTheme)

namespace {

const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void newItemIdIsUpperCaseUuid();
    void remainingTime_data();
    void remainingTime();
    void existsAndIsDirectoryLookAtTheDisk();

    void defaultsAreTheProductsValues();
    void defaultsAreSettingsTheProgramKeeps();
    void defaultRulesDecideTheirOwnFiles();
    void defaultsKeepTheirIdsForTheRun();
    void newRules();

    void themeTexts_data();
    void themeTexts();

    void extensions_data();
    void extensions();
    void matches_data();
    void matches();

    void sanitizeClamps_data();
    void sanitizeClamps();
    void sanitizeChangesNothingElse();
};

void TestRecords::newItemIdIsUpperCaseUuid()
{
    const QString id = EphemoraItem::newId();
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, id.toUpper());
    QVERIFY(Uuids::fromText(id.toStdString()));
    QVERIFY(EphemoraItem::newId() != id);
}

void TestRecords::remainingTime_data()
{
    QTest::addColumn<milliseconds>("untilExpiry");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<bool>("expired");

    QTest::newRow("exactly now") << milliseconds{0} << 0.0 << true;
    QTest::newRow("an hour ago") << milliseconds{hours{-1}} << 0.0 << true;
    QTest::newRow("a millisecond ago") << milliseconds{-1} << 0.0 << true;
    QTest::newRow("in a millisecond") << milliseconds{1} << 0.001 << false;
    QTest::newRow("in 90.5 seconds") << milliseconds{90500} << 90.5 << false;
}

void TestRecords::remainingTime()
{
    QFETCH(milliseconds, untilExpiry);
    QFETCH(double, remaining);
    QFETCH(bool, expired);

    EphemoraItem item;
    item.expiresAt = now + untilExpiry;
    QCOMPARE(item.remainingSeconds(now), remaining);
    QCOMPARE(item.isExpired(now), expired);

    // A lock does not stop the clock; the operations that expire items check it themselves.
    item.locked = true;
    QCOMPARE(item.isExpired(now), expired);
}

void TestRecords::existsAndIsDirectoryLookAtTheDisk()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(u"folder"_s);
    const QString file = root.filePath(u"file.txt"_s);
    const QString link = root.filePath(u"link"_s);
    QVERIFY(QDir().mkdir(folder));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QFile::link(folder, link));

    EphemoraItem item;
    item.path = folder;
    QVERIFY(item.exists());
    QVERIFY(item.isDirectory());

    item.path = file;
    QVERIFY(item.exists());
    QVERIFY(!item.isDirectory());

    // A link to a folder is the link itself, not the folder.
    item.path = link;
    QVERIFY(item.exists());
    QVERIFY(!item.isDirectory());

    item.path = folder;
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!item.exists());
    QVERIFY(!item.isDirectory());
}

// The default values are the product's own, and settings saved with them are read back as the
// user's choice: this list is that contract, and a change to it is a change of the product.
void TestRecords::defaultsAreTheProductsValues()
{
    const EphemoraSettings settings = EphemoraSettings::defaults();
    QCOMPARE(settings.defaultExpirationMinutes, 120);
    QCOMPARE(settings.useTrash, true);
    QCOMPARE(settings.keepPanelOpen, true);
    QCOMPARE(settings.pauseAllCountdowns, false);
    QCOMPARE(settings.enableExpiryNotifications, true);
    QCOMPARE(settings.notifyBeforeMinutes, 5);
    QCOMPARE(settings.useRecoveryWindow, true);
    QCOMPARE(settings.recoveryRetentionHours, 24);
    QCOMPARE(settings.theme, EphemoraTheme::System);
    QVERIFY(settings.autoCleanFolders.isEmpty());

    const QList<std::pair<QString, qint64>> rules{{u".zip,.rar,.7z"_s, 10080},
                                                  {u".exe,.msi,.pkg,.dmg"_s, 20160},
                                                  {u".png,.jpg,.jpeg,.webp"_s, 43200}};
    QCOMPARE(settings.fileTypeRules.size(), rules.size());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const EphemoraFileTypeRule& rule = settings.fileTypeRules[i];
        QCOMPARE(rule.extensionsCSV, rules[i].first);
        QCOMPARE(rule.lifespanMinutes, rules[i].second);
        QVERIFY(rule.enabled);
    }
}

void TestRecords::defaultsAreSettingsTheProgramKeeps()
{
    const EphemoraSettings defaults = EphemoraSettings::defaults();
    // Loading clamps every number; a default out of range would change on the first save.
    QCOMPARE(EphemoraSettings::sanitize(defaults), defaults);
    // The warning comes before the expiry it warns of.
    QVERIFY(defaults.notifyBeforeMinutes < defaults.defaultExpirationMinutes);

    // The preferences and the stored file tell rules apart by their ids.
    QSet<QUuid> ids;
    for (const EphemoraFileTypeRule& rule : defaults.fileTypeRules) {
        QVERIFY(!rule.id.isNull());
        QVERIFY2(!ids.contains(rule.id), qPrintable(rule.id.toString()));
        ids.insert(rule.id);
    }
}

void TestRecords::defaultRulesDecideTheirOwnFiles()
{
    // A file with an extension that a default rule lists gets that rule's lifespan: the
    // extension can match at all (".tar.gz" never would), and no earlier rule lists it too,
    // which would leave this rule's entry dead.
    const QList<EphemoraFileTypeRule> rules = EphemoraSettings::defaults().fileTypeRules;
    const FileTypeMatcher matcher(rules);
    QSet<QString> listed;
    for (const EphemoraFileTypeRule& rule : rules) {
        const QStringList extensions = rule.extensions();
        QVERIFY2(!extensions.isEmpty(), qPrintable(rule.extensionsCSV));
        for (const QString& extension : extensions) {
            QVERIFY2(!listed.contains(extension), qPrintable(extension));
            listed.insert(extension);
            QVERIFY2(matcher.lifespanFor(u"/home/me/file"_s + extension) == rule.lifespanMinutes,
                     qPrintable(extension));
        }
    }
}

void TestRecords::defaultsKeepTheirIdsForTheRun()
{
    EphemoraSettings changed = EphemoraSettings::defaults();
    changed.fileTypeRules[0].id = QUuid::createUuid();
    QCOMPARE(EphemoraSettings::defaults(), EphemoraSettings::defaults());
    QVERIFY(EphemoraSettings::defaults() != changed);
}

void TestRecords::newRules()
{
    const EphemoraFileTypeRule rule = EphemoraFileTypeRule::newRule();
    QVERIFY(!rule.id.isNull());
    QVERIFY(rule.extensionsCSV.isEmpty());
    QCOMPARE(rule.lifespanMinutes, 120);
    QVERIFY(rule.enabled);
    QVERIFY(EphemoraFileTypeRule::newRule().id != rule.id);

    const auto folder = EphemoraAutoCleanFolderRule::newRule(u"/home/me/Downloads"_s, now);
    QVERIFY(!folder.id.isNull());
    QCOMPARE(folder.folderPath, u"/home/me/Downloads"_s);
    QCOMPARE(folder.lifespanMinutes, 10080);
    QVERIFY(folder.enabled);
    QVERIFY(!folder.includeExistingFiles);
    QVERIFY(folder.applyFileTypeRules);
    QCOMPARE(folder.createdAt, now);
    QCOMPARE(folder.lastScanAt, Timestamps::farPast());
    QVERIFY(EphemoraAutoCleanFolderRule::newRule(u"/x"_s, now).id != folder.id);
}

void TestRecords::themeTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<EphemoraTheme>>("theme");

    QTest::newRow("system") << "system"_ba << std::optional(EphemoraTheme::System);
    QTest::newRow("dark") << "dark"_ba << std::optional(EphemoraTheme::Dark);
    QTest::newRow("light") << "light"_ba << std::optional(EphemoraTheme::Light);
    QTest::newRow("capitalised") << "Dark"_ba << std::optional<EphemoraTheme>();
    QTest::newRow("sepia") << "sepia"_ba << std::optional<EphemoraTheme>();
    QTest::newRow("empty") << ""_ba << std::optional<EphemoraTheme>();
}

void TestRecords::themeTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<EphemoraTheme>, theme);
    QCOMPARE(Themes::fromStoredText(text.toStdString()), theme);
    if (theme) {
        QCOMPARE(QByteArray(Themes::storedText(*theme)), text);
    }
}

void TestRecords::extensions_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("mixed separators and case")
        << u"PDF; .Png ,jpg"_s << QStringList{u".pdf"_s, u".png"_s, u".jpg"_s};
    QTest::newRow("default rule") << u".zip,.rar,.7z"_s
                                  << QStringList{u".zip"_s, u".rar"_s, u".7z"_s};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("only dots and separators") << u". , ;"_s << QStringList{};
    QTest::newRow("double extension kept whole") << u".TAR.GZ"_s << QStringList{u".tar.gz"_s};
    QTest::newRow("duplicates stay") << u"pdf,PDF"_s << QStringList{u".pdf"_s, u".pdf"_s};
    QTest::newRow("tabs and line breaks trimmed")
        << u"\tpdf\n;\r\ndoc"_s << QStringList{u".pdf"_s, u".doc"_s};
    QTest::newRow("whitespace-only pieces") << u"\t,\n"_s << QStringList{};
    QTest::newRow("two dots kept") << u".."_s << QStringList{u".."_s};
    QTest::newRow("non-ASCII lower-cased") << u"ÄBC"_s << QStringList{u".äbc"_s};
}

void TestRecords::extensions()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, expected);
    EphemoraFileTypeRule rule;
    rule.extensionsCSV = csv;
    QCOMPARE(rule.extensions(), expected);
}

void TestRecords::matches_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    QTest::newRow("upper-case name") << u"pdf"_s << true << u"/d/REPORT.PDF"_s << true;
    QTest::newRow("no extension") << u"pdf"_s << true << u"/d/README"_s << false;
    QTest::newRow("double extension never matches")
        << u".TAR.GZ"_s << true << u"/d/backup.tar.gz"_s << false;
    QTest::newRow("last extension") << u"gz"_s << true << u"/d/backup.tar.gz"_s << true;
    QTest::newRow("disabled") << u"pdf"_s << false << u"/d/report.pdf"_s << false;
    QTest::newRow("empty rule") << QString() << true << u"/d/report.pdf"_s << false;
    QTest::newRow("dot-file has no extension")
        << u"profile"_s << true << u"/home/me/.profile"_s << false;
    QTest::newRow("trailing dot has no extension") << u"."_s << true << u"/d/notes."_s << false;
    QTest::newRow("folder name does not count") << u"d"_s << true << u"/x.d/README"_s << false;
    QTest::newRow("second of several") << u"doc pdf"_s << true << u"/d/a.pdf"_s << true;
    QTest::newRow("prefix is not enough") << u"pd"_s << true << u"/d/a.pdf"_s << false;
    QTest::newRow("non-ASCII extension") << u".ÄBC"_s << true << u"/d/x.äBc"_s << true;
}

void TestRecords::matches()
{
    QFETCH(QString, csv);
    QFETCH(bool, enabled);
    QFETCH(QString, path);
    QFETCH(bool, expected);
    EphemoraFileTypeRule rule;
    rule.extensionsCSV = csv;
    rule.enabled = enabled;
    QCOMPARE(rule.matches(path), expected);
}

namespace {

// One field that sanitize clamps, reached through the record.
enum class Field {
    DefaultExpiration,
    NotifyBefore,
    RecoveryRetention,
    RuleLifespan,
    FolderLifespan
};

qint64& field(EphemoraSettings& settings, Field which)
{
    switch (which) {
    case Field::DefaultExpiration:
        return settings.defaultExpirationMinutes;
    case Field::NotifyBefore:
        return settings.notifyBeforeMinutes;
    case Field::RecoveryRetention:
        return settings.recoveryRetentionHours;
    case Field::RuleLifespan:
        return settings.fileTypeRules[1].lifespanMinutes;
    case Field::FolderLifespan:
        return settings.autoCleanFolders[0].lifespanMinutes;
    }
    Q_UNREACHABLE();
}

EphemoraSettings withFolder()
{
    EphemoraSettings settings = EphemoraSettings::defaults();
    settings.autoCleanFolders.append(EphemoraAutoCleanFolderRule::newRule(u"/d"_s, now));
    return settings;
}

} // namespace

void TestRecords::sanitizeClamps_data()
{
    QTest::addColumn<Field>("which");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("expected");

    const struct {
        const char* name;
        Field which;
        qint64 low, high;
    } fields[] = {
        {"defaultExpirationMinutes", Field::DefaultExpiration, 1, 525600},
        {"notifyBeforeMinutes", Field::NotifyBefore, 1, 60},
        {"recoveryRetentionHours", Field::RecoveryRetention, 1, 168},
        {"file-type rule lifespan", Field::RuleLifespan, 1, 525600},
        {"auto-clean folder lifespan", Field::FolderLifespan, 1, 525600},
    };
    for (const auto& f : fields) {
        const auto row = [&](const char* what, qint64 value, qint64 expected) {
            QTest::addRow("%s %s", f.name, what) << f.which << value << expected;
        };
        row("lowest", std::numeric_limits<qint64>::min(), f.low);
        row("zero", 0, f.low);
        row("at the lower bound", f.low, f.low);
        row("inside", f.low + 1, f.low + 1);
        row("at the upper bound", f.high, f.high);
        row("above", f.high + 1, f.high);
        row("highest", std::numeric_limits<qint64>::max(), f.high);
    }
    QTest::newRow("notify 500") << Field::NotifyBefore << qint64(500) << qint64(60);
    QTest::newRow("rule 1000000") << Field::RuleLifespan << qint64(1000000) << qint64(525600);
}

void TestRecords::sanitizeClamps()
{
    QFETCH(Field, which);
    QFETCH(qint64, value);
    QFETCH(qint64, expected);

    EphemoraSettings settings = withFolder();
    field(settings, which) = value;
    EphemoraSettings sanitized = EphemoraSettings::sanitize(settings);
    QCOMPARE(field(sanitized, which), expected);

    // Only that one field may differ.
    field(settings, which) = expected;
    QCOMPARE(sanitized, settings);
}

void TestRecords::sanitizeChangesNothingElse()
{
    EphemoraSettings settings = withFolder();
    settings.fileTypeRules.append(settings.fileTypeRules[0]); // a duplicate stays
    settings.fileTypeRules[0].extensionsCSV = u" PDF;;x "_s;  // stays as typed
    settings.fileTypeRules[2].enabled = false;
    settings.theme = EphemoraTheme::Dark;
    settings.useTrash = false;
    settings.pauseAllCountdowns = true;
    QCOMPARE(EphemoraSettings::sanitize(settings), settings);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
