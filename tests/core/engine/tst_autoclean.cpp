// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCapture.h"
#include "StoreFixture.h"
#include "core/model/Clock.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A store watching Downloads with a rule made an hour ago, so that what is made there now is
// new to it.
struct WatchedDownloads {
    WatchedDownloads()
    {
        fixture.clock.set(SystemClock::instance().now() - 1h);
        fixture.store->admission().addAutoCleanFolder(folder);
    }

    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    const QString folder = fixture.makeFolder(u"Downloads"_s);
};

} // namespace

// The scan of watched folders and the editing of rules and folders.
class AutoCleanTest : public QObject {
    Q_OBJECT

private:
    // Watches the work folder; the rule's cut-off is the fake clock's "now".
    static EphemoraAutoCleanFolderRule watch(StoreFixture& fixture, const QString& folder)
    {
        fixture.store->admission().addAutoCleanFolder(folder);
        return fixture.store->settings().autoCleanFolders.first();
    }

    static void changeRule(StoreFixture& fixture,
                           const std::function<void(EphemoraAutoCleanFolderRule&)>& change)
    {
        fixture.changeSettings(
            [&](EphemoraSettings& settings) { change(settings.autoCleanFolders.first()); });
    }

    static QStringList listedNames(const EphemoraStore& store)
    {
        QStringList names;
        for (const EphemoraItem& item : store.items()) {
            names.append(item.displayName);
        }
        names.sort();
        return names;
    }

    // Files made on the disk now are "existing" for a rule created an hour from now.
    static void cutOffInTheFuture(StoreFixture& fixture)
    {
        fixture.clock.set(SystemClock::instance().now() + 1h);
    }

private slots:
    void onlyNewPlainVisibleFilesAreTaken()
    {
        WatchedDownloads watched;
        StoreFixture& fixture = watched.fixture;
        EphemoraStore& store = watched.store;
        const QString& folder = watched.folder;

        fixture.makeFile(u"Downloads/taken.txt"_s);
        fixture.makeFile(u"Downloads/.hidden"_s);
        fixture.makeFolder(u"Downloads/sub"_s);
        fixture.makeFile(u"Downloads/sub/nested.txt"_s);
        fixture.makeFolder(u"Downloads/App.app"_s);
        QVERIFY(QFile::link(fixture.makeFile(u"elsewhere.txt"_s), folder + u"/link.txt"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0600), 0);
        // Not valid UTF-8: skipped, once reported.
        const QByteArray odd = folder.toUtf8() + "/caf\xe9.txt";
        const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        LogCapture log;

        store.autoClean().scan();
        QCOMPARE(listedNames(store), QStringList{u"taken.txt"_s});
        QCOMPARE(log.lines.size(), 1);
        store.autoClean().scan();
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(log.lines.size(), 1);
    }

    void existingFilesWaitForTheSwitch()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString folder = fixture.makeFolder(u"Downloads"_s);
        fixture.makeFile(u"Downloads/old.txt"_s);
        cutOffInTheFuture(fixture);
        watch(fixture, folder);

        store.autoClean().scan();
        QVERIFY(store.items().isEmpty());

        changeRule(fixture,
                   [](EphemoraAutoCleanFolderRule& rule) { rule.includeExistingFiles = true; });
        store.autoClean().scan();
        QCOMPARE(listedNames(store), QStringList{u"old.txt"_s});
    }

    void lifespans_data()
    {
        QTest::addColumn<bool>("applyRules");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("rules on, rule matches") << true << u"setup.dmg"_s << qint64(20160);
        QTest::newRow("rules on, default") << true << u"notes.txt"_s << qint64(120);
        QTest::newRow("rules off") << false << u"setup.dmg"_s << qint64(333);
    }

    void lifespans()
    {
        QFETCH(bool, applyRules);
        QFETCH(QString, name);
        QFETCH(qint64, expected);
        WatchedDownloads watched;
        StoreFixture& fixture = watched.fixture;
        EphemoraStore& store = watched.store;
        changeRule(fixture, [&](EphemoraAutoCleanFolderRule& rule) {
            rule.lifespanMinutes = 333;
            rule.applyFileTypeRules = applyRules;
        });
        fixture.makeFile(u"Downloads/"_s + name);

        store.autoClean().scan();
        QCOMPARE(store.items().size(), 1);
        const EphemoraItem& item = store.items().first();
        QCOMPARE(item.expiresAt - item.addedAt, std::chrono::minutes(expected));
        QCOMPARE(item.addedAt, fixture.clock.now());
    }

    void removedItemIsTakenAgainButLockedOneIsNot()
    {
        WatchedDownloads watched;
        StoreFixture& fixture = watched.fixture;
        EphemoraStore& store = watched.store;
        fixture.makeFile(u"Downloads/a.txt"_s);
        store.autoClean().scan();
        const QString firstId = store.items().first().id;

        store.removeFromList(store.items().first());
        store.autoClean().scan();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(store.items().first().id != firstId);

        store.lockItem(store.items().first().id);
        fixture.clock.advance(1h);
        store.autoClean().scan();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(store.items().first().locked);
    }

    void scanSkipsPausedDisabledAndMissingFolders()
    {
        WatchedDownloads watched;
        StoreFixture& fixture = watched.fixture;
        EphemoraStore& store = watched.store;
        store.admission().addAutoCleanFolder(fixture.work(u"deleted-later"_s));
        fixture.makeFile(u"Downloads/a.txt"_s);

        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.pauseAllCountdowns = true; });
        store.autoClean().scan();
        QVERIFY(store.items().isEmpty());

        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.pauseAllCountdowns = false;
            settings.autoCleanFolders.last().enabled = false;
        });
        store.autoClean().scan();
        QVERIFY(store.items().isEmpty());

        // The missing folder is simply skipped; the rule stays.
        fixture.changeSettings(
            [](EphemoraSettings& settings) { settings.autoCleanFolders.last().enabled = true; });
        store.autoClean().scan();
        QCOMPARE(listedNames(store), QStringList{u"a.txt"_s});
        QCOMPARE(store.settings().autoCleanFolders.size(), 2);
    }

    void twoRulesOnOneFolderTakeAFileOnce()
    {
        WatchedDownloads watched;
        StoreFixture& fixture = watched.fixture;
        EphemoraStore& store = watched.store;
        const QString& folder = watched.folder;
        // The same folder under another spelling is a second rule.
        store.admission().addAutoCleanFolder(folder + u"/./"_s);
        fixture.makeFile(u"Downloads/a.txt"_s);
        fixture.changeSettings([&](EphemoraSettings& settings) {
            EphemoraAutoCleanFolderRule twin = settings.autoCleanFolders.first();
            twin.id = QUuid::createUuid();
            twin.folderPath = folder + u"/"_s;
            settings.autoCleanFolders.append(twin);
        });
        store.autoClean().scan();
        QCOMPARE(store.items().size(), 1);
    }

    void ruleAndFolderEditing()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        const QString folder = fixture.makeFolder(u"Downloads"_s);

        store.admission().addAutoCleanFolder(folder);
        store.admission().addAutoCleanFolder(folder);
        store.admission().addAutoCleanFolder(fixture.makeFolder(u"Desktop"_s));
        const QList<EphemoraAutoCleanFolderRule> folders = store.settings().autoCleanFolders;
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders.first().folderPath, fixture.work(u"Desktop"_s));
        const EphemoraAutoCleanFolderRule& added = folders.last();
        QCOMPARE(added.lifespanMinutes, 10080);
        QVERIFY(added.enabled && added.applyFileTypeRules && !added.includeExistingFiles);
        QCOMPARE(added.createdAt, fixture.clock.now());
        QCOMPARE(added.lastScanAt, Timestamps::farPast());
        // Editing never scans.
        QVERIFY(store.items().isEmpty());

        store.settingsStore().removeAutoCleanFolder(folders.first().id);
        QCOMPARE(store.settings().autoCleanFolders.size(), 1);

        const qsizetype rulesBefore = store.settings().fileTypeRules.size();
        store.settingsStore().addFileTypeRule();
        const EphemoraFileTypeRule rule = store.settings().fileTypeRules.first();
        QCOMPARE(store.settings().fileTypeRules.size(), rulesBefore + 1);
        QVERIFY(rule.extensionsCSV.isEmpty());
        QCOMPARE(rule.lifespanMinutes, 120);
        QVERIFY(rule.enabled);
        store.settingsStore().removeFileTypeRule(rule.id);
        store.settingsStore().removeFileTypeRule(QUuid::createUuid());
        QCOMPARE(store.settings().fileTypeRules.size(), rulesBefore);
        QVERIFY(fixture.settingsStore->hasPendingSave());
    }
};

QTEST_GUILESS_MAIN(AutoCleanTest)
#include "tst_autoclean.moc"
