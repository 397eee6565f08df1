// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file work beside the event loop: in order, handed back to the owner's thread, and an expiry
// pass through it that ends as the immediate one does.

#include "StoreFixture.h"
#include "core/engine/DiskWork.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <future>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Holds the DiskWork's thread until opened: what is posted meanwhile waits behind it.
class Gate {
public:
    explicit Gate(DiskWork& disk)
    {
        disk.post([opened = m_opened.get_future().share()] { opened.wait(); }, [] {});
    }
    void open() { m_opened.set_value(); }

private:
    std::promise<void> m_opened;
};

} // namespace

class TestDiskWork : public QObject {
    Q_OBJECT

private slots:
    void jobsRunInOrderAndReportOnTheOwnersThread()
    {
        ThreadedDiskWork disk;
        QList<int> ran;
        QList<int> reported;
        QList<bool> reportedHere;
        QList<bool> ranHere;
        for (int i = 0; i < 5; ++i) {
            disk.post(
                [&, i] {
                    ran.append(i);
                    ranHere.append(QThread::currentThread() == qApp->thread());
                },
                [&, i] {
                    reported.append(i);
                    reportedHere.append(QThread::currentThread() == qApp->thread());
                    // A done() that posts more: drain() waits for that as well.
                    if (i == 4) {
                        disk.post([&] { ran.append(5); }, [&] { reported.append(5); });
                    }
                });
        }
        disk.drain();
        QCOMPARE(ran, (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(reported, (QList<int>{0, 1, 2, 3, 4, 5}));
        QVERIFY(!reportedHere.contains(false));
        QVERIFY(!ranHere.contains(true));
    }

    void passEndsAsTheImmediateOneDoes_data()
    {
        QTest::addColumn<bool>("intoRecovery");
        QTest::newRow("into the Recovery folder") << true;
        QTest::newRow("deleting") << false;
    }

    void passEndsAsTheImmediateOneDoes()
    {
        QFETCH(bool, intoRecovery);
        ThreadedDiskWork disk;
        StoreFixture fixture;
        fixture.makeSettingsStore();
        fixture.store = std::make_unique<EphemoraStore>(
            *fixture.settingsStore, EphemoraStore::Services{fixture.clock, fixture.trash,
                                                            fixture.desktop, fixture.theme, &disk});
        EphemoraStore& store = *fixture.store;
        fixture.changeSettings([&](EphemoraSettings& settings) {
            settings.useRecoveryWindow = intoRecovery;
            settings.useTrash = false;
        });
        const QString path = fixture.makeFile(u"a.txt"_s);
        store.admission().addFiles({path}, 1, false);
        fixture.clock.advance(2min);
        QSignalSpy finished(&store, &EphemoraStore::expiryPassFinished);

        store.deleteExpiredItems();
        // Nothing waited for the disk: the item is still listed while its file goes.
        QCOMPARE(store.items().size(), 1);
        QVERIFY(store.disposals().isPassRunning());

        QVERIFY(finished.wait(10000));
        QVERIFY(!store.disposals().isPassRunning());
        QVERIFY(store.items().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(store.recovery().records().size(), intoRecovery ? 1 : 0);
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))->size(), 0);
    }

    void itemLockedBeforeItsTurnStays()
    {
        ThreadedDiskWork disk;
        StoreFixture fixture;
        fixture.makeSettingsStore();
        fixture.store = std::make_unique<EphemoraStore>(
            *fixture.settingsStore, EphemoraStore::Services{fixture.clock, fixture.trash,
                                                            fixture.desktop, fixture.theme, &disk});
        EphemoraStore& store = *fixture.store;
        const QString path = fixture.makeFile(u"keep-me.txt"_s);
        store.admission().addFiles({path}, 1, false);
        store.saveNow();
        fixture.clock.advance(2min);
        QSignalSpy finished(&store, &EphemoraStore::expiryPassFinished);

        Gate gate(disk);
        store.deleteExpiredItems();
        // The user locks it while the pass still looks at the files.
        store.lockItem(store.items().first().id);
        gate.open();

        QVERIFY(finished.wait(10000));
        QCOMPARE(store.items().size(), 1);
        QVERIFY(store.items().first().locked);
        QVERIFY(QFile::exists(path));
        QVERIFY(store.recovery().records().isEmpty());
    }

    void endingTheStoreLetsTheWorkLandFirst()
    {
        ThreadedDiskWork disk;
        StoreFixture fixture;
        fixture.makeSettingsStore();
        fixture.store = std::make_unique<EphemoraStore>(
            *fixture.settingsStore, EphemoraStore::Services{fixture.clock, fixture.trash,
                                                            fixture.desktop, fixture.theme, &disk});
        const QString path = fixture.makeFile(u"a.txt"_s);
        fixture.store->admission().addFiles({path}, 1, false);
        fixture.clock.advance(2min);
        fixture.store->deleteExpiredItems();
        fixture.store.reset();

        QVERIFY(!QFile::exists(path));
        QCOMPARE(EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))->size(), 0);
        QCOMPARE(
            EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDiskWork)
#include "tst_diskwork.moc"
