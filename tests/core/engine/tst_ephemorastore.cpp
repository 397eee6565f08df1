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
        ItemOperationsTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_ephemorastore.moc"
