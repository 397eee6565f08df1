// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCapture.h"
#include "StoreFixture.h"
#include "core/engine/DiskWork.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <future>

using namespace Qt::Literals::StringLiterals;

class SettingsStoreTest : public QObject {
    Q_OBJECT

private:
    static std::optional<EphemoraSettings> onDisk(const StoreFixture& fixture)
    {
        return EphemoraJson::decodeSettings(fixture.readDataFile(u"settings.json"_s));
    }

    static QStringList unreadableCopies(const StoreFixture& fixture)
    {
        return QDir(fixture.dataFolder())
            .entryList({u"settings.json.unreadable-*"_s}, QDir::Files | QDir::Hidden);
    }

private slots:
    void firstLaunchWritesTheDefaultsBeforeCreationReturns()
    {
        StoreFixture fixture;
        SettingsStore& store = fixture.makeSettingsStore();

        QCOMPARE(store.settings(), EphemoraSettings::defaults());
        QCOMPARE(onDisk(fixture), EphemoraSettings::defaults());
        QVERIFY(!store.hasPendingSave());
        // A missing file is not unreadable: nothing is kept beside it.
        QVERIFY(unreadableCopies(fixture).isEmpty());

        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(fixture.dataFolder()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(::stat(QFile::encodeName(fixture.dataFile(u"settings.json"_s)).constData(), &info),
                 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
    }

    void unreadableFileIsKeptAndReplacedByTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray valid = EphemoraJson::encodeSettings(EphemoraSettings::defaults());
        QTest::newRow("not JSON") << QByteArray("{ this is not json");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("missing key") << QByteArray(valid).replace("\"theme\"", "\"colour\"");
        QTest::newRow("unknown theme") << QByteArray(valid).replace("\"system\"", "\"sepia\"");
        QTest::newRow("array at the top") << QByteArray("[]");
    }

    void unreadableFileIsKeptAndReplacedByTheDefaults()
    {
        QFETCH(QByteArray, content);
        StoreFixture fixture;
        fixture.writeDataFile(u"settings.json"_s, content);
        LogCapture log;

        SettingsStore& store = fixture.makeSettingsStore();

        QCOMPARE(store.settings(), EphemoraSettings::defaults());
        QCOMPARE(onDisk(fixture), EphemoraSettings::defaults());
        const QStringList copies = unreadableCopies(fixture);
        QCOMPARE(copies.size(), 1);
        QFile kept(fixture.dataFile(copies.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QVERIFY(log.contains(u"Ephemora kept the unreadable file settings.json"_s));
    }

    void secondUnreadableFileInTheSameSecondGetsItsOwnName()
    {
        StoreFixture fixture;
        fixture.writeDataFile(u"settings.json"_s, "one");
        LogCapture log;
        fixture.makeSettingsStore();
        fixture.writeDataFile(u"settings.json"_s, "two");
        fixture.makeSettingsStore();

        QCOMPARE(unreadableCopies(fixture).size(), 2);
    }

    void extraKeyIsReadAndDroppedAtTheNextSave()
    {
        StoreFixture fixture;
        EphemoraSettings custom = EphemoraSettings::defaults();
        custom.defaultExpirationMinutes = 42;
        QByteArray json = EphemoraJson::encodeSettings(custom);
        json.replace("\"useTrash\"", "\"futureOption\": 7,\n  \"useTrash\"");
        fixture.writeDataFile(u"settings.json"_s, json);

        SettingsStore& store = fixture.makeSettingsStore();
        QCOMPARE(store.settings(), custom);
        QVERIFY(store.hasPendingSave());

        QSignalSpy saved(&store, &SettingsStore::saved);
        QVERIFY(saved.wait(5000));
        QCOMPARE(fixture.readDataFile(u"settings.json"_s), EphemoraJson::encodeSettings(custom));
    }

    void burstOfAssignmentsIsWrittenOnce()
    {
        StoreFixture fixture;
        SettingsStore& store = fixture.makeSettingsStore();
        QSignalSpy saved(&store, &SettingsStore::saved);

        EphemoraSettings settings = store.settings();
        for (int minutes = 1; minutes <= 5; ++minutes) {
            settings.defaultExpirationMinutes = minutes;
            store.setSettings(settings);
        }
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.size(), 1);
        QVERIFY(!store.hasPendingSave());
        QCOMPARE(onDisk(fixture)->defaultExpirationMinutes, 5);
    }

    void saveNowCancelsThePendingSave()
    {
        StoreFixture fixture;
        SettingsStore& store = fixture.makeSettingsStore();
        QSignalSpy saved(&store, &SettingsStore::saved);

        EphemoraSettings settings = store.settings();
        settings.keepPanelOpen = false;
        store.setSettings(settings);
        QVERIFY(store.hasPendingSave());
        store.saveNow();

        QCOMPARE(saved.size(), 1);
        QVERIFY(!store.hasPendingSave());
        QCOMPARE(onDisk(fixture)->keepPanelOpen, false);
    }

    // The GUI thread never waits for the disk: the debounced write runs on the DiskWork, and
    // only saveNow (the end of the program) waits for it.
    void savesRunOnTheDiskWork()
    {
        ThreadedDiskWork disk;
        StoreFixture fixture;
        SettingsStore store(fixture.paths(), fixture.clock, &disk);
        QSignalSpy saved(&store, &SettingsStore::saved);
        std::promise<void> opened;
        disk.post([gate = opened.get_future().share()] { gate.wait(); }, [] {});

        EphemoraSettings settings = store.settings();
        settings.defaultExpirationMinutes = 42;
        store.setSettings(settings);
        QTRY_VERIFY_WITH_TIMEOUT(!store.hasPendingSave(), 5000);
        QCOMPARE(onDisk(fixture)->defaultExpirationMinutes,
                 EphemoraSettings::defaults().defaultExpirationMinutes);
        opened.set_value();
        QVERIFY(saved.wait(5000));
        QCOMPARE(onDisk(fixture)->defaultExpirationMinutes, 42);

        settings.defaultExpirationMinutes = 43;
        store.setSettings(settings);
        store.saveNow();
        QCOMPARE(onDisk(fixture)->defaultExpirationMinutes, 43);
    }

    void everyAssignmentIsPublished()
    {
        StoreFixture fixture;
        SettingsStore& store = fixture.makeSettingsStore();
        QSignalSpy published(&store, &SettingsStore::settingsChanged);

        EphemoraSettings settings = store.settings();
        settings.theme = EphemoraTheme::Dark;
        store.setSettings(settings);
        store.setSettings(settings);

        QCOMPARE(published.size(), 2);
        QCOMPARE(published.at(1).at(0).value<EphemoraSettings>().theme, EphemoraTheme::Dark);
    }

    void unwritableDataFolderLogsEverySaveAndKeepsTheRecord()
    {
        StoreFixture fixture;
        // A plain file where the data folder belongs.
        QDir().mkpath(fixture.dataHome());
        QFile blocker(fixture.dataFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogCapture log;

        SettingsStore& store = fixture.makeSettingsStore();
        QCOMPARE(store.settings(), EphemoraSettings::defaults());
        QVERIFY(log.contains(u"Ephemora settings save failed: "_s));

        EphemoraSettings settings = store.settings();
        settings.useTrash = false;
        store.setSettings(settings);
        log.lines.clear();
        store.saveNow();
        QVERIFY(log.contains(u"Ephemora settings save failed: "_s));
        QCOMPARE(store.settings().useTrash, false);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
