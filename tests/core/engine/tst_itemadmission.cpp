// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCapture.h"
#include "StoreFixture.h"
#include "TemporaryMount.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>

#include <sys/mount.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

qint64 minutesLeft(const EphemoraItem& item, Timestamp now)
{
    return std::chrono::duration_cast<std::chrono::minutes>(item.expiresAt - now).count();
}

} // namespace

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

    void saysAtOnceWhatCannotGo_data()
    {
        QTest::addColumn<QString>("fate"); // "recovery", "trash" or "delete"
        QTest::newRow("into the Recovery folder") << u"recovery"_s;
        QTest::newRow("into the Trash") << u"trash"_s;
        QTest::newRow("deleted for good") << u"delete"_s;
    }

    void saysAtOnceWhatCannotGo()
    {
        // Files on a read-only disk stay where they are when their time is up: said when they
        // are added, not hours later.
        QFETCH(QString, fate);
        TemporaryMount mount(1024 * 1024);
        if (!mount.isMounted()) {
            SKIP_WITHOUT_MOUNT(mount.whyNot());
        }
        for (const QString& name : {u"a.iso"_s, u"b.iso"_s}) {
            QFile file(mount.path() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(::mount(nullptr, QFile::encodeName(mount.path()).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                 0);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([&fate](EphemoraSettings& settings) {
            settings.useRecoveryWindow = fate == u"recovery"_s;
            settings.useTrash = fate == u"trash"_s;
        });
        QSignalSpy said(&store.disposals(), &DisposalRunner::cannotDisposeOfAdded);
        const QString writable = fixture.makeFile(u"fine.txt"_s);

        store.admission().addFiles(
            {mount.path() + u"/a.iso"_s, writable, mount.path() + u"/b.iso"_s});
        QCOMPARE(store.items().size(), 3);
        // One notice for the reason they share, naming both, and none for the writable file.
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.at(0).at(0).toStringList(), (QStringList{u"a.iso"_s, u"b.iso"_s}));
        QCOMPARE(said.at(0).at(1).value<FsResult>().error, EROFS);

        // A file that can go says nothing, also when added again.
        said.clear();
        store.admission().addFiles({writable});
        QCOMPARE(said.size(), 0);
    }
};

EPHEMORA_MOUNTING_TEST_MAIN(AddFilesTest)
#include "tst_itemadmission.moc"
