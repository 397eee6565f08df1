// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCapture.h"
#include "StoreFixture.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

EphemoraItem makeItem(const QString& path, Timestamp addedAt, Timestamp expiresAt)
{
    EphemoraItem item;
    item.id = EphemoraItem::newId();
    item.path = path;
    item.displayName = path.section(u'/', -1);
    item.addedAt = addedAt;
    item.expiresAt = expiresAt;
    return item;
}

qint64 minutesLeft(const EphemoraItem& item, Timestamp now)
{
    return std::chrono::duration_cast<std::chrono::minutes>(item.expiresAt - now).count();
}

} // namespace

// The store's core: starting, loading, saving and following the settings.
class EphemoraStoreTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartWritesEmptyLists()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();

        QVERIFY(store.items().isEmpty());
        QVERIFY(store.recovery().records().isEmpty());
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s)),
                 QList<EphemoraItem>());
        QCOMPARE(EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s)),
                 QList<EphemoraRecoveryItem>());
        // Nothing is moved anywhere before the first expiry: no Recovery folder yet.
        QVERIFY(!QFileInfo::exists(fixture.recoveryFolder()));
    }

    void eachFileIsJudgedAlone()
    {
        StoreFixture fixture;
        EphemoraRecoveryItem record;
        record.id = QUuid::createUuid();
        record.originalPath = u"/home/a/old.txt"_s;
        record.recoveryPath = fixture.recoveryFolder() + u"/old.txt"_s;
        record.displayName = u"old.txt"_s;
        record.deletedAt = fixture.clock.now();
        record.purgeAfter = fixture.clock.now() + 24h;
        const QByteArray recovery = EphemoraJson::encodeRecoveryItems({record});
        fixture.writeDataFile(u"recovery.json"_s, recovery);
        fixture.writeDataFile(u"state.json"_s, "[{\"id\": 1}]");
        LogCapture log;

        EphemoraStore& store = fixture.makeStore();

        QVERIFY(store.items().isEmpty());
        QCOMPARE(fixture.readDataFile(u"state.json"_s), EphemoraJson::encodeItems({}));
        QCOMPARE(store.recovery().records(), QList<EphemoraRecoveryItem>{record});
        QCOMPARE(fixture.readDataFile(u"recovery.json"_s), recovery);
        // What the user had is kept beside the reset file.
        const QStringList kept =
            QDir(fixture.dataFolder()).entryList({u"state.json.unreadable-*"_s});
        QCOMPARE(kept.size(), 1);
    }

    void settingsAreSanitizedAtStart()
    {
        StoreFixture fixture;
        EphemoraSettings settings = EphemoraSettings::defaults();
        settings.notifyBeforeMinutes = 500;
        settings.recoveryRetentionHours = 0;
        fixture.writeDataFile(u"settings.json"_s, EphemoraJson::encodeSettings(settings));

        EphemoraStore& store = fixture.makeStore();
        QCOMPARE(store.settings().notifyBeforeMinutes, 60);
        QCOMPARE(store.settings().recoveryRetentionHours, 1);

        fixture.settingsStore->saveNow();
        const auto onDisk = EphemoraJson::decodeSettings(fixture.readDataFile(u"settings.json"_s));
        QCOMPARE(onDisk->notifyBeforeMinutes, 60);
        QCOMPARE(onDisk->recoveryRetentionHours, 1);
    }

    void writingSettingsStoresTheSanitizedValue()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.defaultExpirationMinutes = 0;
            settings.fileTypeRules.first().lifespanMinutes = 1'000'000;
        });
        QCOMPARE(store.settings().defaultExpirationMinutes, 1);
        QCOMPARE(store.settings().fileTypeRules.first().lifespanMinutes, 525600);
        QVERIFY(fixture.settingsStore->hasPendingSave());
    }

    void themeFollowsTheSettingsStore()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        QCOMPARE(fixture.theme.applied.last(), EphemoraTheme::System);
        QSignalSpy redraw(&store, &EphemoraStore::settingsChanged);

        // Changed behind the store's back, as another window would.
        EphemoraSettings settings = fixture.settingsStore->settings();
        settings.theme = EphemoraTheme::Dark;
        fixture.settingsStore->setSettings(settings);

        QCOMPARE(fixture.theme.applied.last(), EphemoraTheme::Dark);
        QCOMPARE(redraw.size(), 1);
    }

    void burstOfChangesIsSavedOnce()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        QSignalSpy stateSaved(&store, &EphemoraStore::stateSaved);
        QSignalSpy recoverySaved(&store, &EphemoraStore::recoverySaved);

        for (int i = 0; i < 10; ++i) {
            store.admission().addFiles({fixture.makeFile(u"file%1.txt"_s.arg(i))});
        }
        QVERIFY(stateSaved.wait(5000));
        QCOMPARE(stateSaved.size(), 1);
        // The state save carries the recovery file with it.
        QCOMPARE(recoverySaved.size(), 1);
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s)), store.items());
    }

    void saveNowCancelsThePendingSave()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)});
        QVERIFY(store.hasPendingSave());
        QSignalSpy stateSaved(&store, &EphemoraStore::stateSaved);
        store.saveNow();
        QCOMPARE(stateSaved.size(), 1);
        QVERIFY(!store.hasPendingSave());
        QVERIFY(!store.recovery().file().hasPendingSave());
    }

    void startPurgesExpiredRecoveryRecords()
    {
        StoreFixture fixture;
        QDir().mkpath(fixture.recoveryFolder());
        const QString stale = fixture.recoveryFolder() + u"/stale"_s;
        QDir().mkpath(stale + u"/inner"_s);
        const QString gone = fixture.recoveryFolder() + u"/already-gone.txt"_s;
        const QString fresh = fixture.recoveryFolder() + u"/fresh.txt"_s;
        QFile(fresh).open(QIODevice::WriteOnly);
        const QString byHand = fixture.recoveryFolder() + u"/placed-by-hand.txt"_s;
        QFile(byHand).open(QIODevice::WriteOnly);
        // A record that points outside the Recovery folder must never delete there.
        const QString outside = fixture.makeFile(u"outside.txt"_s);
        // Nor one that only reads as inside: the kernel follows the link before the "..".
        const QString victim = fixture.makeFile(u"outer/victim.txt"_s);
        QVERIFY(QFile::link(fixture.makeFolder(u"outer/inner"_s),
                            fixture.recoveryFolder() + u"/link"_s));
        const QString throughLink = fixture.recoveryFolder() + u"/link/../victim.txt"_s;

        auto record = [&](const QString& path, Timestamp purgeAfter) {
            EphemoraRecoveryItem item;
            item.id = QUuid::createUuid();
            item.originalPath = u"/somewhere/"_s + path.section(u'/', -1);
            item.recoveryPath = path;
            item.displayName = path.section(u'/', -1);
            item.deletedAt = purgeAfter - 24h;
            item.purgeAfter = purgeAfter;
            return item;
        };
        const Timestamp now = fixture.clock.now();
        const QList<EphemoraRecoveryItem> records{
            record(stale, now - 1h), record(gone, now), record(fresh, now + 1s),
            record(outside, now - 1h), record(throughLink, now - 1h)};
        fixture.writeDataFile(u"recovery.json"_s, EphemoraJson::encodeRecoveryItems(records));
        LogCapture log;

        EphemoraStore& store = fixture.makeStore();

        QCOMPARE(store.recovery().records(), QList<EphemoraRecoveryItem>{records.at(2)});
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(fresh));
        QVERIFY(QFileInfo::exists(byHand));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(victim));
        QVERIFY(store.recovery().file().hasPendingSave());
        QSignalSpy saved(&store, &EphemoraStore::recoverySaved);
        QVERIFY(saved.wait(5000));
        QCOMPARE(EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s)),
                 store.recovery().records());
    }

    void listModelSignalsMatchTheChanges()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        QSignalSpy inserted(&store.list(), &ItemList::rowsInserted);
        QSignalSpy removed(&store.list(), &ItemList::rowsRemoved);
        QSignalSpy changedRow(&store.list(), &ItemList::dataChanged);

        const QStringList files{fixture.makeFile(u"a"_s), fixture.makeFile(u"b"_s),
                                fixture.makeFile(u"c"_s)};
        store.admission().addFiles(files);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);

        store.lockItem(store.items().at(1).id);
        QCOMPARE(changedRow.size(), 1);
        QCOMPARE(changedRow.at(0).at(0).toModelIndex().row(), 1);

        store.removeFromList(store.items().at(1));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.items().at(1).path, files.at(2));
        // The indexes follow the removal: the last file is found at its new row.
        store.lockItem(store.items().at(1).id);
        QCOMPARE(changedRow.last().at(0).toModelIndex().row(), 1);
    }
};

// Adding files and choosing their lifespans.
class AddFilesTest : public QObject {
    Q_OBJECT

private slots:
    void missingPathsChangeNothing()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.work(u"not-there.txt"_s), QString()});
        QVERIFY(store.items().isEmpty());
        QVERIFY(!store.hasPendingSave());
    }

    void lifespan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("rules"); // "csv:minutes" or "csv:minutes:off"
        QTest::addColumn<qint64>("fixed");      // -1 for none
        QTest::addColumn<bool>("applyRules");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("rule in any case") << u"report.PDF"_s << false << QStringList{u".pdf:30"_s}
                                          << qint64(-1) << true << qint64(30);
        QTest::newRow("first rule decides")
            << u"a.zip"_s << false << QStringList{u"zip:40"_s, u".zip:50"_s} << qint64(-1) << true
            << qint64(40);
        QTest::newRow("disabled rule never decides")
            << u"a.zip"_s << false << QStringList{u"zip:40:off"_s} << qint64(-1) << true
            << qint64(1440);
        QTest::newRow("folder gets the default")
            << u"photos.png"_s << true << QStringList{u"png:30"_s} << qint64(-1) << true
            << qint64(1440);
        QTest::newRow("no extension gets the default")
            << u"README"_s << false << QStringList{u"pdf:30"_s} << qint64(-1) << true
            << qint64(1440);
        QTest::newRow("only the last extension counts")
            << u"backup.tar.gz"_s << false << QStringList{u".tar.gz:30"_s} << qint64(-1) << true
            << qint64(1440);
        QTest::newRow("rules off") << u"a.pdf"_s << false << QStringList{u"pdf:30"_s} << qint64(-1)
                                   << false << qint64(1440);
        QTest::newRow("fixed wins")
            << u"a.pdf"_s << false << QStringList{u"pdf:30"_s} << qint64(77) << false << qint64(77);
        QTest::newRow("fixed zero is one minute")
            << u"a.txt"_s << false << QStringList{} << qint64(0) << false << qint64(1);
    }

    void lifespan()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QStringList, rules);
        QFETCH(qint64, fixed);
        QFETCH(bool, applyRules);
        QFETCH(qint64, expected);

        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([&](EphemoraSettings& settings) {
            settings.defaultExpirationMinutes = 1440;
            settings.fileTypeRules.clear();
            for (const QString& text : rules) {
                const QStringList parts = text.split(u':');
                EphemoraFileTypeRule rule = EphemoraFileTypeRule::newRule();
                rule.extensionsCSV = parts.at(0);
                rule.lifespanMinutes = parts.at(1).toLongLong();
                rule.enabled = parts.size() < 3;
                settings.fileTypeRules.append(rule);
            }
        });
        const QString path = folder ? fixture.makeFolder(name) : fixture.makeFile(name);

        store.admission().addFiles({path}, fixed < 0 ? std::nullopt : std::optional<qint64>(fixed),
                                   applyRules);

        QCOMPARE(store.items().size(), 1);
        QCOMPARE(minutesLeft(store.items().first(), fixture.clock.now()), expected);
    }

    void newItemRecordsItsPlace()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString file = fixture.makeFile(u"b.txt"_s);
        fixture.makeFolder(u"x"_s);

        store.admission().addFiles({fixture.work(u"x/../b.txt"_s)});

        const EphemoraItem& item = store.items().first();
        QCOMPARE(item.path, file);
        QCOMPARE(item.displayName, u"b.txt"_s);
        QCOMPARE(item.addedAt, fixture.clock.now());
        QVERIFY(!item.locked);
        QVERIFY(!item.fiveMinuteWarningSent);
        QCOMPARE(item.id.size(), 36);
        QCOMPARE(item.id, item.id.toUpper());
        QVERIFY(store.hasPendingSave());
    }

    void readdingRestartsTheCountdown()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString file = fixture.makeFile(u"a.txt"_s);
        store.admission().addFiles({file}, 60, false);
        const Timestamp firstAdded = fixture.clock.now();
        store.lockItem(store.items().first().id);
        store.markWarningSent(store.items().first().id);

        fixture.clock.advance(10min);
        store.admission().addFiles({file}, 60, false);

        QCOMPARE(store.items().size(), 1);
        const EphemoraItem& item = store.items().first();
        QCOMPARE(item.addedAt, firstAdded);
        QCOMPARE(item.expiresAt, fixture.clock.now() + 60min);
        QVERIFY(item.locked);
        QVERIFY(!item.fiveMinuteWarningSent);
    }

    void samePathTwiceInOneCallIsOneItem()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString file = fixture.makeFile(u"a.txt"_s);
        store.admission().addFiles({file, file + u"/"_s});
        QCOMPARE(store.items().size(), 1);
    }

    void pathWithNulIsRefused()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString file = fixture.makeFile(u"a.txt"_s);
        LogCapture log;
        store.admission().addFiles({file + QChar(u'\0') + u"ignored"_s});
        QVERIFY(store.items().isEmpty());
        QCOMPARE(log.lines.size(), 1);
    }
};

// Expiry, disposal and the Recovery folder.
class ExpiryTest : public QObject {
    Q_OBJECT

private:
    enum Mode { Recovery, Trash, Permanent };

    static void setMode(StoreFixture& fixture, Mode mode)
    {
        fixture.changeSettings([&](EphemoraSettings& settings) {
            settings.useRecoveryWindow = mode == Recovery;
            settings.useTrash = mode == Trash;
        });
    }

    static EphemoraItem addExpiring(StoreFixture& fixture, const QString& path, qint64 minutes = 1)
    {
        fixture.store->admission().addFiles({path}, minutes, false);
        return fixture.store->items().last();
    }

private slots:
    void disposal_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind"); // file, folder, link
        for (const auto& [mode, modeName] :
             {std::pair{Recovery, "recovery"}, {Trash, "trash"}, {Permanent, "permanent"}}) {
            for (const char* kind : {"file", "folder", "link"}) {
                QTest::addRow("%s %s", modeName, kind) << int(mode) << QString::fromLatin1(kind);
            }
        }
    }

    void disposal()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        setMode(fixture, Mode(mode));

        const QString target = fixture.makeFile(u"outside/target.txt"_s, "keep me");
        QString path;
        if (kind == u"file"_s) {
            path = fixture.makeFile(u"report.pdf"_s, "content");
        } else if (kind == u"folder"_s) {
            path = fixture.makeFolder(u"Photos"_s);
            fixture.makeFile(u"Photos/inner/a.jpg"_s);
            // A link inside a folder is removed or moved, never followed.
            QVERIFY(QFile::link(target, path + u"/link-to-target"_s));
        } else {
            path = fixture.work(u"shortcut"_s);
            QVERIFY(QFile::link(target, path));
        }
        addExpiring(fixture, path);
        fixture.clock.advance(1min);

        store.deleteExpiredItems();

        QVERIFY(store.items().isEmpty());
        QVERIFY(!FileSystem::exists(path));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        QCOMPARE(fixture.trash.trashed.size(), mode == Trash ? 1 : 0);
        QCOMPARE(store.recovery().records().size(), mode == Recovery ? 1 : 0);
        if (mode == Recovery) {
            const EphemoraRecoveryItem& record = store.recovery().records().first();
            QCOMPARE(record.originalPath, path);
            QCOMPARE(record.recoveryPath, fixture.recoveryFolder() + u'/' + path.section(u'/', -1));
            QCOMPARE(FileSystem::kind(record.recoveryPath), kind == u"folder"_s
                                                                ? FileKind::Directory
                                                            : kind == u"link"_s ? FileKind::Symlink
                                                                                : FileKind::File);
            QCOMPARE(record.deletedAt, fixture.clock.now());
            QCOMPARE(record.purgeAfter, fixture.clock.now() + 24h);
        }
    }

    void recoveryWinsOverTrash()
    {
        StoreFixture fixture;
        fixture.makeStore();
        // Defaults: both the recovery window and the Trash are on.
        addExpiring(fixture, fixture.makeFile(u"a.txt"_s));
        fixture.clock.advance(2min);
        fixture.store->deleteExpiredItems();
        QCOMPARE(fixture.store->recovery().records().size(), 1);
        QVERIFY(fixture.trash.trashed.isEmpty());
    }

    void onlyDueUnlockedItemsGo()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const EphemoraItem due = addExpiring(fixture, fixture.makeFile(u"due.txt"_s), 1);
        const EphemoraItem later = addExpiring(fixture, fixture.makeFile(u"later.txt"_s), 5);
        const EphemoraItem locked = addExpiring(fixture, fixture.makeFile(u"locked.txt"_s), 1);
        store.lockItem(locked.id);
        fixture.clock.advance(1min); // exactly at the expiry of the first

        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.items().at(0).id, later.id);
        QCOMPARE(store.items().at(1).id, locked.id);

        store.toggleLock(locked);
        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!FileSystem::exists(locked.path));
    }

    void pauseKeepsEverything()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const EphemoraItem item = addExpiring(fixture, fixture.makeFile(u"a.txt"_s));
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = true; });
        fixture.clock.advance(1h);

        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().remainingSeconds(fixture.clock.now()), 0.0);

        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = false; });
        store.deleteExpiredItems();
        QVERIFY(store.items().isEmpty());
        QVERIFY(!FileSystem::exists(item.path));
    }

    void fileGoneByHandLeavesSilently()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const EphemoraItem item = addExpiring(fixture, fixture.makeFile(u"a.txt"_s));
        QVERIFY(QFile::remove(item.path));
        fixture.clock.advance(1min);
        LogCapture log;

        store.deleteExpiredItems();
        QVERIFY(store.items().isEmpty());
        QVERIFY(store.recovery().records().isEmpty());
        QVERIFY(log.lines.isEmpty());
    }

    void failedDisposalKeepsTheItemAndSaysWhy_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("recovery folder blocked") << int(Recovery);
        QTest::newRow("trash fails") << int(Trash);
    }

    void failedDisposalKeepsTheItemAndSaysWhy()
    {
        QFETCH(int, mode);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        setMode(fixture, Mode(mode));
        // A plain file where the Recovery folder belongs makes every move into it fail.
        QFile(fixture.recoveryFolder()).open(QIODevice::WriteOnly);
        fixture.trash.failWith(EIO);
        const EphemoraItem item = addExpiring(fixture, fixture.makeFile(u"a.txt"_s, "data"));
        fixture.clock.advance(1min);
        LogCapture log;

        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(store.disposals().failure(item.id));
        QVERIFY(store.recovery().records().isEmpty());
        QVERIFY(FileSystem::exists(item.path));
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(log.contains(u"Ephemora failed to delete "_s + item.path + u": "_s));
        // The item is still listed on disk, and without a record of a move that did not happen.
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))->size(), 1);
        QCOMPARE(
            EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))->size(), 0);

        // Tried again at every pass; the same reason is not logged again.
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(log.lines.size(), 1);

        // Once the obstacle is gone it goes like any other.
        QFile::remove(fixture.recoveryFolder());
        fixture.trash.failWith(0);
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        QVERIFY(store.items().isEmpty());
        QVERIFY(!store.disposals().failure(item.id));
        QVERIFY(!FileSystem::exists(item.path));
    }

    void onePassIsOneSaveOfEach()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        addExpiring(fixture, fixture.makeFile(u"a.txt"_s));
        addExpiring(fixture, fixture.makeFile(u"b.txt"_s));
        store.saveNow();
        fixture.clock.advance(1min);
        QSignalSpy stateSaved(&store, &EphemoraStore::stateSaved);
        QSignalSpy recoverySaved(&store, &EphemoraStore::recoverySaved);

        // Written before the files are touched, so on disk by the time the pass returns.
        store.deleteExpiredItems();
        QCOMPARE(stateSaved.size(), 1);
        QCOMPARE(recoverySaved.size(), 1);
        QVERIFY(!store.hasPendingSave());
        QVERIFY(!store.recovery().file().hasPendingSave());
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))->size(), 0);
        QCOMPARE(
            EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))->size(), 2);
    }

    void passWithNothingDueWritesNothing()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        addExpiring(fixture, fixture.makeFile(u"a.txt"_s), 10);
        store.saveNow();
        store.deleteExpiredItems();
        QVERIFY(!store.hasPendingSave());
        QVERIFY(!store.recovery().file().hasPendingSave());
    }

    void markWarningSentUnknownIdChangesNothing()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.markWarningSent(u"no-such-id"_s);
        QVERIFY(!store.hasPendingSave());
    }

    void recoveryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << u"report.pdf"_s << QStringList{} << u"report.pdf"_s;
        QTest::newRow("first number")
            << u"report.pdf"_s << QStringList{u"report.pdf"_s} << u"report-1.pdf"_s;
        QTest::newRow("next number")
            << u"report.pdf"_s << QStringList{u"report.pdf"_s, u"report-1.pdf"_s}
            << u"report-2.pdf"_s;
        QTest::newRow("gap first")
            << u"report.pdf"_s << QStringList{u"report.pdf"_s, u"report-2.pdf"_s}
            << u"report-1.pdf"_s;
        QTest::newRow("no extension") << u"Photos"_s << QStringList{u"Photos"_s} << u"Photos-1"_s;
        QTest::newRow("last extension only")
            << u"backup.tar.gz"_s << QStringList{u"backup.tar.gz"_s} << u"backup.tar-1.gz"_s;
        QTest::newRow("dot file") << u".profile"_s << QStringList{u".profile"_s} << u".profile-1"_s;
    }

    void recoveryNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        QDir().mkpath(fixture.recoveryFolder());
        for (const QString& existing : taken) {
            QFile(fixture.recoveryFolder() + u'/' + existing).open(QIODevice::WriteOnly);
        }
        EphemoraItem item;
        item.path = fixture.work(name);
        item.displayName = name;
        QCOMPARE(store.recovery().plan({item}, 1, std::nullopt).first().recoveryPath,
                 fixture.recoveryFolder() + u'/' + expected);
    }

    void sameNameFromTwoFoldersAndReuseAfterPurge()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        addExpiring(fixture, fixture.makeFile(u"one/notes.txt"_s, "1"));
        addExpiring(fixture, fixture.makeFile(u"two/notes.txt"_s, "2"));
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        QCOMPARE(store.recovery().records().at(0).recoveryPath,
                 fixture.recoveryFolder() + u"/notes.txt"_s);
        QCOMPARE(store.recovery().records().at(1).recoveryPath,
                 fixture.recoveryFolder() + u"/notes-1.txt"_s);

        fixture.clock.advance(24h);
        store.recovery().purgeExpired();
        QVERIFY(store.recovery().records().isEmpty());
        QVERIFY(!FileSystem::exists(fixture.recoveryFolder() + u"/notes.txt"_s));

        addExpiring(fixture, fixture.makeFile(u"three/notes.txt"_s, "3"));
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        QCOMPARE(store.recovery().records().at(0).recoveryPath,
                 fixture.recoveryFolder() + u"/notes.txt"_s);
    }

    void nameOfAFileTakenOutByHandStaysReserved()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        addExpiring(fixture, fixture.makeFile(u"one/report.pdf"_s, "old"));
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        // The user takes the file back; its record stays until its purge time.
        QVERIFY(QFile::rename(store.recovery().records().first().recoveryPath,
                              fixture.work(u"back.pdf"_s)));

        fixture.clock.advance(1h);
        addExpiring(fixture, fixture.makeFile(u"two/report.pdf"_s, "new"));
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        const QString newcomer = store.recovery().records().last().recoveryPath;
        QCOMPARE(newcomer, fixture.recoveryFolder() + u"/report-1.pdf"_s);

        // The first record's purge leaves the newcomer alone.
        fixture.clock.advance(23h);
        store.recovery().purgeExpired();
        QCOMPARE(store.recovery().records().size(), 1);
        QVERIFY(FileSystem::exists(newcomer));
    }

    void purgeWaitsForTheRetention()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        addExpiring(fixture, fixture.makeFolder(u"folder"_s));
        fixture.makeFile(u"folder/a/b.txt"_s);
        fixture.clock.advance(1min);
        store.deleteExpiredItems();
        const QString moved = store.recovery().records().first().recoveryPath;

        fixture.clock.advance(24h - 1s);
        store.deleteExpiredItems();
        QVERIFY(FileSystem::isDirectory(moved));
        fixture.clock.advance(1s);
        store.deleteExpiredItems();
        QVERIFY(!FileSystem::exists(moved));
        QVERIFY(store.recovery().records().isEmpty());
    }

    void displayNameCannotLeaveTheRecoveryFolder()
    {
        StoreFixture fixture;
        const QString file = fixture.makeFile(u"a.txt"_s);
        EphemoraItem item = makeItem(file, fixture.clock.now() - 2h, fixture.clock.now() - 1h);
        item.displayName = u"../../escaped"_s;
        fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems({item}));
        EphemoraStore& store = fixture.makeStore();

        store.deleteExpiredItems();
        QCOMPARE(store.recovery().records().first().recoveryPath,
                 fixture.recoveryFolder() + u"/a.txt"_s);
        QCOMPARE(store.recovery().records().first().displayName, item.displayName);
    }
};

// The operations the user applies to one item.
class ItemOperationsTest : public QObject {
    Q_OBJECT

private slots:
    void removeFromListAlwaysSaves()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        EphemoraItem stranger;
        stranger.id = u"not-listed"_s;
        store.removeFromList(stranger);
        QVERIFY(store.hasPendingSave());
    }

    void removingByIdRemovesEveryCopy()
    {
        StoreFixture fixture;
        const Timestamp now = fixture.clock.now();
        EphemoraItem first = makeItem(fixture.makeFile(u"a"_s), now, now + 1h);
        EphemoraItem second = makeItem(fixture.makeFile(u"b"_s), now, now + 1h);
        EphemoraItem third = makeItem(fixture.makeFile(u"c"_s), now, now + 1h);
        second.id = first.id;
        fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems({first, second, third}));
        EphemoraStore& store = fixture.makeStore();

        // Changing acts on the first with that id only.
        store.lockItem(first.id);
        QVERIFY(store.items().at(0).locked);
        QVERIFY(!store.items().at(1).locked);

        store.removeFromList(first);
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().id, third.id);
        QVERIFY(QFileInfo::exists(first.path));
    }

    void deleteNowDisposesEvenALockedItem()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)});
        store.lockItem(store.items().first().id);
        const EphemoraItem item = store.items().first();

        store.deleteNow(item);
        QVERIFY(store.items().isEmpty());
        QCOMPARE(store.recovery().records().size(), 1);
        QVERIFY(!FileSystem::exists(item.path));

        // The lists were written before the file moved.
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))->size(), 0);
        QCOMPARE(
            EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))->size(), 1);
    }

    void deleteNowOfAGoneFileJustRemovesIt()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)});
        QFile::remove(store.items().first().path);
        LogCapture log;
        store.deleteNow(store.items().first());
        QVERIFY(store.items().isEmpty());
        QVERIFY(store.recovery().records().isEmpty());
        QVERIFY(log.lines.isEmpty());
    }

    void toggleLockUsesTheStoredValue()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)});
        const EphemoraItem stale = store.items().first();
        store.toggleLock(stale);
        QVERIFY(store.items().first().locked);
        store.toggleLock(stale);
        QVERIFY(!store.items().first().locked);
    }

    void unknownIdsChangeNothing()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)});
        store.saveNow();
        EphemoraItem stranger = store.items().first();
        stranger.id = u"other"_s;

        store.lockItem(stranger.id);
        store.toggleLock(stranger);
        store.updateExpiration(stranger, 5);
        QVERIFY(!store.items().first().locked);
        QVERIFY(!store.hasPendingSave());
    }

    void updateExpirationStartsANewCountdown()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"a.txt"_s)}, 60, false);
        const QString id = store.items().first().id;
        store.lockItem(id);
        store.markWarningSent(id);
        fixture.clock.advance(30min);

        store.updateExpiration(store.items().first(), 0);
        const EphemoraItem& item = store.items().first();
        QCOMPARE(item.expiresAt, fixture.clock.now() + 1min);
        QVERIFY(!item.fiveMinuteWarningSent);
        QVERIFY(item.locked);
        QVERIFY(store.hasPendingSave());
    }

    void folderOfAnItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expectedFolder"); // relative to the work folder
        QTest::newRow("file") << u"file"_s << u"docs"_s;
        QTest::newRow("folder") << u"folder"_s << u"docs/x"_s;
        QTest::newRow("missing") << u"missing"_s << u"docs"_s;
    }

    void folderOfAnItem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expectedFolder);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString path =
            kind == u"folder"_s ? fixture.makeFolder(u"docs/x"_s) : fixture.makeFile(u"docs/x"_s);
        store.admission().addFiles({path});
        const EphemoraItem item = store.items().first();
        if (kind == u"missing"_s) {
            QFile::remove(path);
        }

        QCOMPARE(item.folderPath(), fixture.work(expectedFolder));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        EphemoraStoreTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        AddFilesTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ExpiryTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ItemOperationsTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_ephemorastore.moc"
