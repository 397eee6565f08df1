// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Taking files back: from the Recovery folder to where they came from, whatever is in the way,
// and the undo of Remove from list and Delete now.

#include "FileTrees.h"
#include "StoreFixture.h"
#include "TemporaryMount.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class InTheWay { Nothing, File, Folder, Link, FolderGone, FolderNowALink, EntryGone };

// An item at work/docs/report.txt that expired into the Recovery folder.
struct Expired {
    QString original;
    EphemoraRecoveryItem record;
};

Expired expireOne(StoreFixture& fixture, const QByteArray& content = "the report")
{
    const QString original = fixture.makeFile(u"docs/report.txt"_s, content);
    fixture.store->admission().addFiles({original}, 1, false);
    fixture.clock.advance(2min);
    fixture.store->deleteExpiredItems();
    return {original, fixture.store->recovery().records().constLast()};
}

QList<EphemoraRecoveryItem> recordsOnDisk(const StoreFixture& fixture)
{
    return EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))
        .value_or(QList<EphemoraRecoveryItem>());
}

} // namespace

Q_DECLARE_METATYPE(InTheWay)

class TestRestore : public QObject {
    Q_OBJECT

private slots:
    void restoresWhateverIsInTheWay_data()
    {
        QTest::addColumn<InTheWay>("inTheWay");
        QTest::addColumn<QString>("restoredAs"); // relative to work/; empty: not restored
        QTest::addColumn<int>("error");

        QTest::newRow("back where it was") << InTheWay::Nothing << u"docs/report.txt"_s << 0;
        QTest::newRow("its place taken by a file") << InTheWay::File << u"docs/report-1.txt"_s << 0;
        QTest::newRow("its place taken by a folder")
            << InTheWay::Folder << u"docs/report-1.txt"_s << 0;
        QTest::newRow("its place taken by a link") << InTheWay::Link << u"docs/report-1.txt"_s << 0;
        QTest::newRow("its folder gone: made again")
            << InTheWay::FolderGone << u"docs/report.txt"_s << 0;
        QTest::newRow("its folder now a link: refused")
            << InTheWay::FolderNowALink << QString() << ELOOP;
        QTest::newRow("taken out of the Recovery folder by hand")
            << InTheWay::EntryGone << QString() << ENOENT;
    }

    void restoresWhateverIsInTheWay()
    {
        QFETCH(InTheWay, inTheWay);
        QFETCH(QString, restoredAs);
        QFETCH(int, error);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const Expired expired = expireOne(fixture);
        const QString elsewhere = fixture.makeFolder(u"elsewhere"_s);
        switch (inTheWay) {
        case InTheWay::Nothing:
            break;
        case InTheWay::File:
            fixture.makeFile(u"docs/report.txt"_s, "a newer report");
            break;
        case InTheWay::Folder:
            fixture.makeFolder(u"docs/report.txt"_s);
            break;
        case InTheWay::Link:
            makeLink(elsewhere, expired.original);
            break;
        case InTheWay::FolderGone:
            QVERIFY(QDir(fixture.work(u"docs"_s)).removeRecursively());
            break;
        case InTheWay::FolderNowALink:
            QVERIFY(QDir(fixture.work(u"docs"_s)).removeRecursively());
            makeLink(elsewhere, fixture.work(u"docs"_s));
            break;
        case InTheWay::EntryGone:
            QVERIFY(QFile::remove(expired.record.recoveryPath));
            break;
        }
        const QStringList elsewhereBefore = describe(elsewhere);
        QSignalSpy restored(&store.recovery(), &RecoveryArea::restored);

        store.recovery().restore(expired.record.id);

        QCOMPARE(describe(elsewhere), elsewhereBefore);
        if (restoredAs.isEmpty()) {
            QCOMPARE(restored.size(), 0);
            if (error == ENOENT) {
                // Nothing is left to restore: the record goes.
                QVERIFY(store.recovery().records().isEmpty());
            } else {
                QCOMPARE(store.recovery().records().size(), 1);
                QCOMPARE(store.recovery().failure(expired.record.id)->error, error);
                QCOMPARE(contentOf(expired.record.recoveryPath), QByteArray("the report"));
            }
            return;
        }
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored.first().at(1).toString(), fixture.work(restoredAs));
        QCOMPARE(contentOf(fixture.work(restoredAs)), QByteArray("the report"));
        QVERIFY(!QFile::exists(expired.record.recoveryPath));
        QVERIFY(store.recovery().records().isEmpty());
        fixture.store->saveNow();
        QVERIFY(recordsOnDisk(fixture).isEmpty());
        // Not on a countdown again unless asked.
        QVERIFY(store.items().isEmpty());
        if (inTheWay == InTheWay::File) {
            QCOMPARE(contentOf(expired.original), QByteArray("a newer report"));
        }
    }

    void restoresFromAnotherDisk()
    {
        TemporaryMount dataDisk(8 * 1024 * 1024);
        if (!dataDisk.isMounted()) {
            SKIP_WITHOUT_MOUNT(dataDisk.whyNot());
        }
        StoreFixture fixture;
        fixture.dataHomeOverride = dataDisk.path();
        EphemoraStore& store = fixture.makeStore();
        const Expired expired = expireOne(fixture);
        QVERIFY(!QFile::exists(expired.original));

        store.recovery().restore(expired.record.id);
        QCOMPARE(contentOf(expired.original), QByteArray("the report"));
        QVERIFY(!QFile::exists(expired.record.recoveryPath));
        QVERIFY(store.recovery().records().isEmpty());
    }

    void restoreAndKeepCounting()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.defaultExpirationMinutes = 90;
            settings.fileTypeRules.clear();
        });
        const Expired expired = expireOne(fixture);
        store.restoreAndKeepCounting(expired.record.id);
        QCOMPARE(store.items().size(), 1);
        const EphemoraItem& item = store.items().first();
        QCOMPARE(item.path, expired.original);
        QCOMPARE(item.expiresAt - item.addedAt, std::chrono::milliseconds(90min));
    }

    void deletesForGoodOneOrAll()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const Expired first = expireOne(fixture, "first");
        const Expired second = expireOne(fixture, "second");
        const Expired third = expireOne(fixture, "third");
        QCOMPARE(store.recovery().records().size(), 3);

        store.recovery().deleteForGood(first.record.id);
        QCOMPARE(store.recovery().records().size(), 2);
        QVERIFY(!QFile::exists(first.record.recoveryPath));

        store.recovery().deleteAll();
        QVERIFY(store.recovery().records().isEmpty());
        QCOMPARE(entries(fixture.recoveryFolder()), QStringList());
        QVERIFY(!QFile::exists(second.original));
        QVERIFY(!QFile::exists(third.original));
    }

    void restoresAll()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        expireOne(fixture, "first");
        expireOne(fixture, "second");
        store.recovery().restoreAll();
        QVERIFY(store.recovery().records().isEmpty());
        // The second came from the same place: it stands beside the first.
        QCOMPARE(contentOf(fixture.work(u"docs/report.txt"_s)), QByteArray("first"));
        QCOMPARE(contentOf(fixture.work(u"docs/report-1.txt"_s)), QByteArray("second"));
    }

    void undoesEachKind_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("remove from list") << u"remove"_s;
        QTest::newRow("delete now into the Recovery folder") << u"recovery"_s;
        QTest::newRow("delete now into the Trash") << u"trash"_s;
    }

    void undoesEachKind()
    {
        QFETCH(QString, action);
        StoreFixture fixture;
        fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([&](EphemoraSettings& settings) {
            settings.useRecoveryWindow = action != u"trash"_s;
            settings.useTrash = action == u"trash"_s;
        });
        store.admission().addFiles({fixture.makeFile(u"first.txt"_s)});
        const QString path = fixture.makeFile(u"keep.txt"_s, "precious");
        store.admission().addFiles({path}, 45, false);
        store.admission().addFiles({fixture.makeFile(u"last.txt"_s)});
        store.lockItem(store.items().at(1).id);
        const EphemoraItem before = store.items().at(1);
        QSignalSpy offered(&store, &EphemoraStore::undoAvailable);

        if (action == u"remove"_s) {
            store.removeFromList(before);
        } else {
            store.deleteNow(before);
            QVERIFY(!QFile::exists(path));
        }
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(offered.size(), 1);
        const auto undo = offered.first().first().value<UndoAction>();

        QSignalSpy failed(&store, &EphemoraStore::undoFailed);
        store.undo(undo);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(store.items().size(), 3);
        QCOMPARE(store.items().at(1), before); // same id, expiry, lock, place
        QCOMPARE(contentOf(path), QByteArray("precious"));
        QVERIFY(store.recovery().records().isEmpty());
        // Taken back once; a second undo changes nothing.
        store.undo(undo);
        QCOMPARE(store.items().size(), 3);
    }

    void deletingForGoodOffersNoUndo()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = false;
        });
        QVERIFY(store.deleteNowIsForGood());
        store.admission().addFiles({fixture.makeFile(u"gone.txt"_s)});
        QSignalSpy offered(&store, &EphemoraStore::undoAvailable);
        store.deleteNow(store.items().first());
        QVERIFY(store.items().isEmpty());
        QCOMPARE(offered.size(), 0);
    }
};

EPHEMORA_MOUNTING_TEST_MAIN(TestRestore)
#include "tst_restore.moc"
