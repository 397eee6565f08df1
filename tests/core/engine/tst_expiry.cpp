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

        // Resumed, it is not disposed of at once: it gets the warning lead time first.
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = false; });
        store.deleteExpiredItems();
        QCOMPARE(store.items().size(), 1);
        fixture.clock.advance(std::chrono::minutes(store.settings().notifyBeforeMinutes));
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

QTEST_GUILESS_MAIN(ExpiryTest)
#include "tst_expiry.moc"
