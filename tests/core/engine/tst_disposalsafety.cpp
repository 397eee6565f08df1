// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the engine guarantees about the files it is given, against crashes, links on the path,
// obstacles and its own data: it never disposes of a file it was not given, never leaves a
// moved file without its record, and never reports a failure as done.

#include "FileTrees.h"
#include "HeldDiskWork.h"
#include "LogCapture.h"
#include "StoreFixture.h"
#include "TemporaryMount.h"
#include "core/commands/ItemCommands.h"
#include "core/files/FileSystemPrivate.h"
#include "core/storage/JsonCoding.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Mode { Recovery, Trash, Delete };
enum class CrashPoint { AfterWritingAhead, AfterTheFirstDisposal, DuringACopy };
enum class Change { Lock, Retime, Remove };
enum class Moment { BeforeTheLook, AfterWritingAhead, WhileItsFileGoes };
enum class Meanwhile { Nothing, NewFilesAtThePaths, RecordsOfAnOlderVersion };

void setMode(StoreFixture& fixture, Mode mode)
{
    fixture.changeSettings([&](EphemoraSettings& settings) {
        settings.useRecoveryWindow = mode == Mode::Recovery;
        settings.useTrash = mode == Mode::Trash;
    });
}

EphemoraItem addExpiring(StoreFixture& fixture, const QString& path, qint64 minutes = 1)
{
    fixture.store->admission().addFiles({path}, minutes, false);
    return fixture.store->items().last();
}

QStringList listedPaths(const StoreFixture& fixture)
{
    QStringList paths;
    const auto items = EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s));
    for (const EphemoraItem& item : items.value_or(QList<EphemoraItem>())) {
        paths.append(item.path);
    }
    return paths;
}

QList<EphemoraRecoveryItem> recordsOnDisk(const StoreFixture& fixture)
{
    return EphemoraJson::decodeRecoveryItems(fixture.readDataFile(u"recovery.json"_s))
        .value_or(QList<EphemoraRecoveryItem>());
}

// The pass, in a child process killed (SIGKILL, as by a power cut) at the moment arm() sets
// up. The child builds its own stores on the data files the parent left. True when it died so.
template <class Arm>
bool passKilled(StoreFixture& fixture, Arm arm)
{
    fixture.store->saveNow();
    fixture.store.reset();
    fixture.settingsStore.reset();
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // As the program starts: the data folder's lock first.
        if (!fixture.holdDataFolder()) {
            ::_exit(1);
        }
        EphemoraStore& store = fixture.makeStore();
        arm(store);
        store.deleteExpiredItems();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// The set-up of a crash test: a store fixture whose data home, for a crash during a copy, is on
// a disk of its own, so that each move into the Recovery folder is a copy.
struct CrashFixture {
    std::unique_ptr<TemporaryMount> otherDisk; // unmounted once the fixture is gone
    StoreFixture fixture;

    explicit CrashFixture(CrashPoint crash)
    {
        if (crash == CrashPoint::DuringACopy) {
            otherDisk = std::make_unique<TemporaryMount>(16 * 1024 * 1024);
            fixture.dataHomeOverride = otherDisk->path();
        }
    }

    // Why the other disk the case needs is missing; empty when all is ready.
    QString whyNot() const
    {
        return otherDisk && !otherDisk->isMounted() ? otherDisk->whyNot() : QString();
    }
};

} // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(CrashPoint)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Meanwhile)

class TestDisposalSafety : public QObject {
    Q_OBJECT

private slots:
    void crashMidPassNeverHitsAWrongFile_data();
    void crashMidPassNeverHitsAWrongFile();
    void crashBeforeTheMovesListsTheVeryEntriesAgain_data();
    void crashBeforeTheMovesListsTheVeryEntriesAgain();
    void entryTakenBackByHandIsNotListedAgain();
    void crashMidTrashingListsWhatWasNotTrashed();

    void changeDuringAPassHoldsOrIsRefused_data();
    void changeDuringAPassHoldsOrIsRefused();

    void linkSwappedInAboveAnItemIsNeverFollowed_data();
    void linkSwappedInAboveAnItemIsNeverFollowed();
    void itemsThroughALinkedFolderExpireNormally_data();
    void itemsThroughALinkedFolderExpireNormally();
    void pathFromTheStateFileThroughALinkIsRefused();
    void olderItemsOfALinkedWatchedFolderAreAdopted();

    void unremovableFileStaysListedWithoutCopies();
    void bindMountInsideAnItemStaysWithTheItem_data();
    void bindMountInsideAnItemStaysWithTheItem();
    void wholeCopyWhoseSourceStaysKeepsItsRecord();
    void failedSaveIsRetriedAndNothingIsTouchedMeanwhile();

    void ownDataIsNeverPutOnACountdown_data();
    void ownDataIsNeverPutOnACountdown();
    void watchedDataFolderIsNotCleaned();
    void ownDataOnTheListIsDroppedAndNeverDisposedOf_data();
    void ownDataOnTheListIsDroppedAndNeverDisposedOf();

    void existenceFollowsLinks();
    void longNamesExpireTwiceIntoRecovery();
    void unreadableStateFileIsLoggedWithItsCause();
};

void TestDisposalSafety::crashMidPassNeverHitsAWrongFile_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<CrashPoint>("crash");

    QTest::newRow("deleting, after writing ahead") << Mode::Delete << CrashPoint::AfterWritingAhead;
    QTest::newRow("into the Recovery folder, after writing ahead")
        << Mode::Recovery << CrashPoint::AfterWritingAhead;
    QTest::newRow("into the Trash, after the first file")
        << Mode::Trash << CrashPoint::AfterTheFirstDisposal;
    QTest::newRow("into a Recovery folder on another disk, during the copy")
        << Mode::Recovery << CrashPoint::DuringACopy;
}

void TestDisposalSafety::crashMidPassNeverHitsAWrongFile()
{
    QFETCH(Mode, mode);
    QFETCH(CrashPoint, crash);
    CrashFixture crashed(crash);
    if (!crashed.whyNot().isEmpty()) {
        SKIP_WITHOUT_MOUNT(crashed.whyNot());
    }
    StoreFixture& fixture = crashed.fixture;
    fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
    fixture.makeStore();
    setMode(fixture, mode);
    const QString first = fixture.makeFile(u"first.txt"_s, "first");
    const QString second = fixture.makeFile(u"second.txt"_s, "second");
    addExpiring(fixture, first);
    addExpiring(fixture, second);
    fixture.settingsStore->saveNow();
    fixture.clock.advance(2min);

    QVERIFY(passKilled(fixture, [&](EphemoraStore& store) {
        switch (crash) {
        case CrashPoint::AfterWritingAhead:
            QObject::connect(&store, &EphemoraStore::recoverySaved, [] { ::raise(SIGKILL); });
            break;
        case CrashPoint::AfterTheFirstDisposal:
            fixture.trash.beforeEachCall = [](qsizetype done) {
                if (done == 1) {
                    ::raise(SIGKILL);
                }
            };
            break;
        case CrashPoint::DuringACopy:
            FileSystemDetail::setCopyObserver([](const QByteArray&) { ::raise(SIGKILL); });
            break;
        }
    }));

    // The lists on disk stopped naming both items before either file was touched.
    QCOMPARE(listedPaths(fixture), QStringList());
    // What was not disposed of yet is where it was, whole.
    QCOMPARE(contentOf(second), QByteArray("second"));
    if (crash != CrashPoint::AfterTheFirstDisposal) {
        QCOMPARE(contentOf(first), QByteArray("first"));
    } else {
        QVERIFY(!QFile::exists(first));
        QCOMPARE(contentOf(fixture.work(u"trashed/1"_s)), QByteArray("first"));
    }
    // Every entry in the Recovery folder is named by a record.
    const QList<EphemoraRecoveryItem> records = recordsOnDisk(fixture);
    QSet<QString> recorded;
    for (const EphemoraRecoveryItem& record : records) {
        recorded.insert(record.recoveryPath);
    }
    if (mode == Mode::Recovery) {
        QCOMPARE(records.size(), 2);
    }

    // The next start (as the program does it: lock, leftovers) and new files at the same paths:
    // none of them is ever disposed of.
    QVERIFY(fixture.holdDataFolder());
    for (const QString& name : entries(fixture.recoveryFolder())) {
        QVERIFY2(recorded.contains(fixture.recoveryFolder() + u'/' + name), qPrintable(name));
    }
    QFile::remove(first);
    QFile::remove(second);
    fixture.makeFile(u"first.txt"_s, "the user's new first");
    fixture.makeFile(u"second.txt"_s, "the user's new second");
    fixture.trash.beforeEachCall = {};
    EphemoraStore& store = fixture.makeStore();
    QVERIFY(store.items().isEmpty());
    fixture.clock.advance(48h); // past the retention: the records of moves that never were go
    store.deleteExpiredItems();
    QCOMPARE(contentOf(first), QByteArray("the user's new first"));
    QCOMPARE(contentOf(second), QByteArray("the user's new second"));
    QVERIFY(store.recovery().records().isEmpty());
}

void TestDisposalSafety::crashBeforeTheMovesListsTheVeryEntriesAgain_data()
{
    QTest::addColumn<CrashPoint>("crash");
    QTest::addColumn<Meanwhile>("meanwhile");

    QTest::newRow("after writing ahead") << CrashPoint::AfterWritingAhead << Meanwhile::Nothing;
    QTest::newRow("during a copy to another disk") << CrashPoint::DuringACopy << Meanwhile::Nothing;
    QTest::newRow("new files at the same paths")
        << CrashPoint::AfterWritingAhead << Meanwhile::NewFilesAtThePaths;
    QTest::newRow("records of an older version")
        << CrashPoint::AfterWritingAhead << Meanwhile::RecordsOfAnOlderVersion;
}

void TestDisposalSafety::crashBeforeTheMovesListsTheVeryEntriesAgain()
{
    QFETCH(CrashPoint, crash);
    QFETCH(Meanwhile, meanwhile);
    CrashFixture crashed(crash);
    if (!crashed.whyNot().isEmpty()) {
        SKIP_WITHOUT_MOUNT(crashed.whyNot());
    }
    StoreFixture& fixture = crashed.fixture;
    fixture.makeStore();
    setMode(fixture, Mode::Recovery);
    const QString file = fixture.makeFile(u"notes.txt"_s, "notes");
    const QString folder = fixture.makeFolder(u"project"_s);
    fixture.makeFile(u"project/plan.txt"_s, "plan");
    addExpiring(fixture, file);
    addExpiring(fixture, folder);
    fixture.settingsStore->saveNow();
    fixture.clock.advance(2min);

    QVERIFY(passKilled(fixture, [&](EphemoraStore& store) {
        if (crash == CrashPoint::DuringACopy) {
            FileSystemDetail::setCopyObserver([](const QByteArray&) { ::raise(SIGKILL); });
        } else {
            QObject::connect(&store, &EphemoraStore::recoverySaved, [] { ::raise(SIGKILL); });
        }
    }));
    QCOMPARE(listedPaths(fixture), QStringList());
    QCOMPARE(recordsOnDisk(fixture).size(), 2);

    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::NewFilesAtThePaths:
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir(folder).removeRecursively());
        fixture.makeFile(u"notes.txt"_s, "the user's new notes");
        fixture.makeFolder(u"project"_s);
        break;
    case Meanwhile::RecordsOfAnOlderVersion: {
        QList<EphemoraRecoveryItem> records = recordsOnDisk(fixture);
        for (EphemoraRecoveryItem& record : records) {
            QVERIFY(record.plannedEntry);
            record.plannedEntry.reset();
        }
        fixture.writeDataFile(u"recovery.json"_s, EphemoraJson::encodeRecoveryItems(records));
        break;
    }
    }

    // The next start, as the program does it.
    QVERIFY(fixture.holdDataFolder());
    EphemoraStore& store = fixture.makeStore();
    if (meanwhile != Meanwhile::Nothing) {
        // Nothing proves these are the entries planned: never taken.
        QVERIFY(store.items().isEmpty());
        QCOMPARE(store.recovery().records().size(), 2);
        fixture.clock.advance(48h);
        store.deleteExpiredItems();
        QVERIFY(QFile::exists(file));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(store.recovery().records().isEmpty());
        return;
    }
    // Back on the list and due; the records that named nothing are gone.
    QStringList listed;
    for (const EphemoraItem& item : store.items()) {
        listed.append(item.path);
        QVERIFY(item.isExpired(fixture.clock.now()));
    }
    listed.sort();
    QCOMPARE(listed, QStringList({file, folder}));
    QVERIFY(store.recovery().records().isEmpty());
    store.saveNow();
    QCOMPARE(listedPaths(fixture).size(), 2);
    QVERIFY(recordsOnDisk(fixture).isEmpty());

    // The next pass takes them, each with its own record.
    FileSystemDetail::setCopyObserver({});
    store.deleteExpiredItems();
    QVERIFY(store.items().isEmpty());
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFileInfo::exists(folder));
    const QList<EphemoraRecoveryItem> records = store.recovery().records();
    QCOMPARE(records.size(), 2);
    for (const EphemoraRecoveryItem& record : records) {
        QVERIFY2(QFileInfo::exists(record.recoveryPath), qPrintable(record.recoveryPath));
    }
}

void TestDisposalSafety::entryTakenBackByHandIsNotListedAgain()
{
    StoreFixture fixture;
    fixture.makeStore();
    setMode(fixture, Mode::Recovery);
    const QString file = fixture.makeFile(u"notes.txt"_s, "notes");
    addExpiring(fixture, file);
    fixture.clock.advance(2min);
    fixture.store->deleteExpiredItems();
    QCOMPARE(fixture.store->recovery().records().size(), 1);
    const QString moved = fixture.store->recovery().records().first().recoveryPath;
    fixture.store->saveNow();

    // The same entry, moved back by hand: no longer the program's to dispose of.
    QVERIFY(QFile::rename(moved, file));
    fixture.store.reset();
    EphemoraStore& store = fixture.makeStore();
    QVERIFY(store.items().isEmpty());
    QCOMPARE(contentOf(file), QByteArray("notes"));
}

void TestDisposalSafety::crashMidTrashingListsWhatWasNotTrashed()
{
    StoreFixture fixture;
    fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
    fixture.makeStore();
    setMode(fixture, Mode::Trash);
    const QString first = fixture.makeFile(u"first.txt"_s, "first");
    const QString second = fixture.makeFile(u"second.txt"_s, "second");
    const QString third = fixture.makeFile(u"third.txt"_s, "third");
    addExpiring(fixture, first);
    addExpiring(fixture, second);
    addExpiring(fixture, third);
    fixture.settingsStore->saveNow();
    fixture.clock.advance(2min);
    QVERIFY(passKilled(fixture, [&](EphemoraStore&) {
        fixture.trash.beforeEachCall = [](qsizetype done) {
            if (done == 1) {
                ::raise(SIGKILL);
            }
        };
    }));
    QCOMPARE(listedPaths(fixture), QStringList());

    // A new file where the third was: not the entry planned.
    QVERIFY(QFile::remove(third));
    fixture.makeFile(u"third.txt"_s, "the user's new third");
    fixture.trash.beforeEachCall = {};
    QVERIFY(fixture.holdDataFolder());
    EphemoraStore& store = fixture.makeStore();
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().path, second);
    QCOMPARE(listedPaths(fixture), QStringList{second});
    QVERIFY(QFile::remove(fixture.work(u"trashed/1"_s))); // the first, for the fake's names
    store.deleteExpiredItems();
    QCOMPARE(fixture.trash.trashed, QStringList{second});
    QCOMPARE(contentOf(fixture.work(u"trashed/1"_s)), QByteArray("second"));
    QCOMPARE(contentOf(third), QByteArray("the user's new third"));

    // Once that pass is done, nothing of the plan is left for the next start.
    fixture.store.reset();
    QVERIFY(fixture.makeStore().items().isEmpty());
}

void TestDisposalSafety::changeDuringAPassHoldsOrIsRefused_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Change>("change");
    QTest::addColumn<Moment>("moment");

    const std::pair<Change, const char*> changes[] = {
        {Change::Lock, "lock"}, {Change::Retime, "new time"}, {Change::Remove, "removal"}};
    for (const auto& [change, name] : changes) {
        QTest::addRow("%s before the look, into Recovery", name)
            << Mode::Recovery << change << Moment::BeforeTheLook;
        QTest::addRow("%s after writing ahead, into Recovery", name)
            << Mode::Recovery << change << Moment::AfterWritingAhead;
        QTest::addRow("%s after writing ahead, deleting", name)
            << Mode::Delete << change << Moment::AfterWritingAhead;
        QTest::addRow("%s after writing ahead, into the Trash", name)
            << Mode::Trash << change << Moment::AfterWritingAhead;
        QTest::addRow("%s while its file goes, into the Trash", name)
            << Mode::Trash << change << Moment::WhileItsFileGoes;
    }
}

// A user's change to an item of a running pass either holds (the file stays, and the item is
// back on the lists as changed) or, once its file is on its way, is refused; never both.
void TestDisposalSafety::changeDuringAPassHoldsOrIsRefused()
{
    QFETCH(Mode, mode);
    QFETCH(Change, change);
    QFETCH(Moment, moment);
    StoreFixture fixture;
    fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
    fixture.makeSettingsStore();
    HeldDiskWork disk;
    EphemoraStore store(*fixture.settingsStore,
                        {fixture.clock, fixture.trash, fixture.desktop, fixture.theme, &disk});
    EphemoraSettings settings = store.settings();
    settings.useRecoveryWindow = mode == Mode::Recovery;
    settings.useTrash = mode == Mode::Trash;
    store.settingsStore().update(settings);
    ItemCommands commands(store);
    // The big folder that takes a while and the small file after it, in one pass.
    const QString folder = fixture.makeFolder(u"big"_s);
    fixture.makeFile(u"big/inside.bin"_s, "inside");
    const QString file = fixture.makeFile(u"small.txt"_s, "small");
    store.admission().addFiles({folder, file}, 1, false);
    store.saveNow();
    disk.drain();
    fixture.clock.advance(2min);

    // The folder's change comes at the moment; the file's always just after the folder's.
    std::optional<PathOutcome> folderAnswer;
    std::optional<PathOutcome> fileAnswer;
    const auto makeChange = [&](const QString& path) {
        switch (change) {
        case Change::Lock:
            return commands.lock(path);
        case Change::Retime:
            return commands.retime(path, 60);
        case Change::Remove:
            return commands.remove(path);
        }
        return PathOutcome{};
    };
    const auto changeBoth = [&] {
        if (!folderAnswer) {
            folderAnswer = makeChange(folder);
            fileAnswer = makeChange(file);
        }
    };
    QMetaObject::Connection afterWritingAhead;
    if (moment == Moment::AfterWritingAhead) {
        afterWritingAhead = connect(&store, &EphemoraStore::recoverySaved, this, changeBoth);
    } else if (moment == Moment::WhileItsFileGoes) {
        fixture.trash.beforeEachCall = [&](qsizetype) { changeBoth(); };
    }
    QSignalSpy tooLate(&store, &EphemoraStore::changeTooLate);

    store.deleteExpiredItems();
    if (moment == Moment::BeforeTheLook) {
        changeBoth();
    }
    disk.drain();
    disconnect(afterWritingAhead);
    QVERIFY(folderAnswer && fileAnswer);
    if (store.hasPendingSave()) {
        store.saveNow(); // the change's own save, a moment later
    }

    // The small file's change came before its file was touched: it holds.
    QVERIFY(fileAnswer->ok());
    QCOMPARE(contentOf(file), QByteArray("small"));
    const bool listed = change != Change::Remove;
    QCOMPARE(store.list().rowOfPath(file) >= 0, listed);
    QCOMPARE(listedPaths(fixture).contains(file), listed);
    if (listed) {
        const EphemoraItem& item = store.items().at(store.list().rowOfPath(file));
        QCOMPARE(item.locked, change == Change::Lock);
        QVERIFY(!item.isExpired(fixture.clock.now()) || item.locked);
    }
    // The folder: held in the same way, or refused because it was going already.
    if (moment == Moment::WhileItsFileGoes) {
        QCOMPARE(folderAnswer->status, PathOutcome::Status::BeingDisposedOf);
        QCOMPARE(tooLate.size(), 1);
        QVERIFY(!QFile::exists(folder));
        QCOMPARE(store.list().rowOfPath(folder), -1);
        QVERIFY(!listedPaths(fixture).contains(folder));
    } else {
        QVERIFY(folderAnswer->ok());
        QVERIFY(tooLate.isEmpty());
        QCOMPARE(contentOf(folder + u"/inside.bin"_s), QByteArray("inside"));
        QCOMPARE(listedPaths(fixture).contains(folder), listed);
    }
    // No record of a move that did not happen, in memory or on disk.
    QVERIFY(store.recovery().records().isEmpty());
    QVERIFY(recordsOnDisk(fixture).isEmpty());
    QVERIFY(entries(fixture.recoveryFolder()).isEmpty());
}

void TestDisposalSafety::linkSwappedInAboveAnItemIsNeverFollowed_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("into the Recovery folder") << Mode::Recovery;
    QTest::newRow("into the Trash") << Mode::Trash;
    QTest::newRow("deleting") << Mode::Delete;
}

void TestDisposalSafety::linkSwappedInAboveAnItemIsNeverFollowed()
{
    QFETCH(Mode, mode);
    StoreFixture fixture;
    fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
    EphemoraStore& store = fixture.makeStore();
    setMode(fixture, mode);
    const EphemoraItem item =
        addExpiring(fixture, fixture.makeFile(u"shared/project/notes.txt"_s, "mine"));
    // Someone who can write the shared folder swaps the item's folder for a link to another.
    const QString victim = fixture.makeFile(u"victim/notes.txt"_s, "someone else's");
    QVERIFY(QDir().rename(fixture.work(u"shared/project"_s), fixture.work(u"shared/moved"_s)));
    makeLink(fixture.work(u"victim"_s), fixture.work(u"shared/project"_s));
    fixture.clock.advance(2min);
    LogCapture log;

    store.deleteExpiredItems();

    QCOMPARE(contentOf(victim), QByteArray("someone else's"));
    QCOMPARE(contentOf(fixture.work(u"shared/moved/notes.txt"_s)), QByteArray("mine"));
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.disposals().failure(item.id)->error, ELOOP);
    QVERIFY(store.recovery().records().isEmpty());
    QVERIFY(fixture.trash.trashed.isEmpty());
    QVERIFY(log.contains(u"Ephemora failed to delete "_s + item.path));
}

void TestDisposalSafety::itemsThroughALinkedFolderExpireNormally_data()
{
    QTest::addColumn<bool>("watched");
    QTest::newRow("added through the link") << false;
    QTest::newRow("found in a watched folder that is a link") << true;
}

void TestDisposalSafety::itemsThroughALinkedFolderExpireNormally()
{
    QFETCH(bool, watched);
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    // Downloads is a link to a folder on another disk, as many users have it.
    const QString disk = fixture.makeFolder(u"disk/Downloads"_s);
    makeLink(disk, fixture.work(u"Downloads"_s));
    fixture.makeFile(u"disk/Downloads/report.pdf"_s, "report");
    if (watched) {
        fixture.changeSettings([&](EphemoraSettings& settings) {
            auto rule = EphemoraAutoCleanFolderRule::newRule(fixture.work(u"Downloads"_s),
                                                             Timestamps::farPast());
            rule.includeExistingFiles = true;
            rule.applyFileTypeRules = false;
            rule.lifespanMinutes = 1;
            settings.autoCleanFolders = {rule};
        });
        store.autoClean().scan();
    } else {
        store.admission().addFiles({fixture.work(u"Downloads/report.pdf"_s)}, 1, false);
    }
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().path, disk + u"/report.pdf"_s);
    fixture.clock.advance(2min);

    store.deleteExpiredItems();

    QVERIFY(store.items().isEmpty());
    QVERIFY(!QFile::exists(disk + u"/report.pdf"_s));
    QCOMPARE(store.recovery().records().size(), 1);
    // Once gone, the scan does not take it again through the link.
    store.autoClean().scan();
    QVERIFY(store.items().isEmpty());
}

void TestDisposalSafety::pathFromTheStateFileThroughALinkIsRefused()
{
    StoreFixture fixture;
    const QString real = fixture.makeFile(u"real/photo.jpg"_s, "photo");
    makeLink(fixture.work(u"real"_s), fixture.work(u"link"_s));
    EphemoraItem item;
    item.id = EphemoraItem::newId();
    item.path = fixture.work(u"link/photo.jpg"_s);
    item.displayName = u"photo.jpg"_s;
    item.addedAt = fixture.clock.now();
    item.expiresAt = fixture.clock.now() + 1min;
    fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems({item}));
    EphemoraStore& store = fixture.makeStore();
    // Never resolved on load: the link is exactly what is refused.
    QCOMPARE(store.items().first().path, item.path);
    fixture.clock.advance(2min);

    store.deleteExpiredItems();
    QCOMPARE(contentOf(real), QByteArray("photo"));
    QCOMPARE(store.disposals().failure(item.id)->error, ELOOP);

    // Adding it again resolves it: the same item, now with a path that holds no link.
    store.admission().addFiles({item.path}, 1, false);
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().id, item.id);
    QCOMPARE(store.items().first().path, real);
    QVERIFY(!store.disposals().failure(item.id));
    fixture.clock.advance(2min);
    store.deleteExpiredItems();
    QVERIFY(store.items().isEmpty());
    QVERIFY(!QFile::exists(real));
}

void TestDisposalSafety::olderItemsOfALinkedWatchedFolderAreAdopted()
{
    StoreFixture fixture;
    const QString disk = fixture.makeFolder(u"disk/Downloads"_s);
    makeLink(disk, fixture.work(u"Downloads"_s));
    fixture.makeFile(u"disk/Downloads/old.zip"_s, "zip");
    // Taken by an older scan, through the link.
    EphemoraItem item;
    item.id = EphemoraItem::newId();
    item.path = fixture.work(u"Downloads/old.zip"_s);
    item.displayName = u"old.zip"_s;
    item.addedAt = fixture.clock.now();
    item.expiresAt = fixture.clock.now() + 1min;
    fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems({item}));
    EphemoraStore& store = fixture.makeStore();
    fixture.changeSettings([&](EphemoraSettings& settings) {
        auto rule = EphemoraAutoCleanFolderRule::newRule(fixture.work(u"Downloads"_s),
                                                         Timestamps::farPast());
        rule.includeExistingFiles = true;
        settings.autoCleanFolders = {rule};
    });

    store.autoClean().scan();
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().id, item.id);
    QCOMPARE(store.items().first().path, disk + u"/old.zip"_s);
    QCOMPARE(store.items().first().expiresAt, item.expiresAt);
    fixture.clock.advance(2min);
    store.deleteExpiredItems();
    QVERIFY(store.items().isEmpty());
    QVERIFY(!QFile::exists(disk + u"/old.zip"_s));
}

void TestDisposalSafety::unremovableFileStaysListedWithoutCopies()
{
    // A watched folder on a read-only mount: once every file there was copied into the Recovery
    // folder at each tick and the copy left unrecorded.
    TemporaryMount mount(1024 * 1024);
    if (!mount.isMounted()) {
        SKIP_WITHOUT_MOUNT(mount.whyNot());
    }
    makeFile(mount.path() + u"/old.iso"_s, "image");
    QCOMPARE(::mount(nullptr, native(mount.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                     nullptr),
             0);
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    const EphemoraItem item = addExpiring(fixture, mount.path() + u"/old.iso"_s);
    LogCapture log;
    for (int tick = 0; tick < 3; ++tick) {
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
    }
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.disposals().failure(item.id)->error, EROFS);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(store.recovery().records().isEmpty());
    QCOMPARE(entries(fixture.recoveryFolder()), QStringList());
    QCOMPARE(contentOf(mount.path() + u"/old.iso"_s), QByteArray("image"));
}

void TestDisposalSafety::bindMountInsideAnItemStaysWithTheItem_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("purge");
    QTest::newRow("into the Recovery folder") << Mode::Recovery << false;
    QTest::newRow("deleting") << Mode::Delete << false;
    QTest::newRow("the Recovery purge") << Mode::Recovery << true;
}

void TestDisposalSafety::bindMountInsideAnItemStaysWithTheItem()
{
    // Another folder of the same disk bound inside an expiring folder (or inside its Recovery
    // entry): its device number is the folder's own.
    QFETCH(Mode, mode);
    QFETCH(bool, purge);
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    setMode(fixture, mode);
    const QString other = fixture.makeFile(u"other/theirs.txt"_s, "must survive");
    const QString folder = fixture.makeFolder(u"project"_s);
    fixture.makeFile(u"project/own.txt"_s, "mine");
    fixture.makeFolder(u"project/mounted"_s);
    const EphemoraItem item = addExpiring(fixture, folder);
    std::unique_ptr<TemporaryMount> bound;
    if (!purge) {
        bound = TemporaryMount::bind(fixture.work(u"other"_s), folder + u"/mounted"_s);
        if (!bound->isMounted()) {
            SKIP_WITHOUT_MOUNT(bound->whyNot());
        }
    }
    fixture.clock.advance(2min);
    LogCapture log;
    store.deleteExpiredItems();
    if (purge) {
        QCOMPARE(store.recovery().records().size(), 1);
        const QString entry = store.recovery().records().first().recoveryPath;
        bound = TemporaryMount::bind(fixture.work(u"other"_s), entry + u"/mounted"_s);
        if (!bound->isMounted()) {
            SKIP_WITHOUT_MOUNT(bound->whyNot());
        }
        fixture.clock.advance(48h);
        store.recovery().purgeExpired();
        store.recovery().purgeExpired(); // and again at the next tick
    }
    const QString mountedAt = bound->path();
    const QByteArray throughTheMount = contentOf(mountedAt + u"/theirs.txt"_s);
    bound.reset();

    QCOMPARE(throughTheMount, QByteArray("must survive"));
    QCOMPARE(contentOf(other), QByteArray("must survive"));
    if (purge) {
        QCOMPARE(store.recovery().records().size(), 1);
        return;
    }
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.disposals().failure(item.id)->error, EBUSY);
    QVERIFY(store.recovery().records().isEmpty());
    QCOMPARE(entries(fixture.recoveryFolder()), QStringList());
}

void TestDisposalSafety::wholeCopyWhoseSourceStaysKeepsItsRecord()
{
    // The Recovery folder on one disk, the item on another that turns read-only while it is
    // copied: the copy is whole, but the source cannot go.
    TemporaryMount dataDisk(8 * 1024 * 1024);
    TemporaryMount itemDisk(1024 * 1024);
    if (!dataDisk.isMounted() || !itemDisk.isMounted()) {
        SKIP_WITHOUT_MOUNT(dataDisk.whyNot());
    }
    StoreFixture fixture;
    fixture.dataHomeOverride = dataDisk.path();
    EphemoraStore& store = fixture.makeStore();
    makeFolder(itemDisk.path() + u"/album"_s);
    makeFile(itemDisk.path() + u"/album/one.jpg"_s, "one");
    const EphemoraItem item = addExpiring(fixture, itemDisk.path() + u"/album"_s);
    FileSystemDetail::setCopyObserver([&](const QByteArray&) {
        ::mount(nullptr, native(itemDisk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr);
    });
    fixture.clock.advance(2min);

    store.deleteExpiredItems();
    FileSystemDetail::setCopyObserver({});

    // Never an unrecorded copy: the record stays with it, on disk too.
    QCOMPARE(store.recovery().records().size(), 1);
    const QString copy = store.recovery().records().first().recoveryPath;
    QCOMPARE(contentOf(copy + u"/one.jpg"_s), QByteArray("one"));
    QCOMPARE(recordsOnDisk(fixture).size(), 1);
    // And the item, whose source is still there, says why.
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.disposals().failure(item.id)->error, EROFS);
    QCOMPARE(contentOf(itemDisk.path() + u"/album/one.jpg"_s), QByteArray("one"));
}

void TestDisposalSafety::failedSaveIsRetriedAndNothingIsTouchedMeanwhile()
{
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    const QString path = fixture.makeFile(u"a.txt"_s, "data");
    addExpiring(fixture, path);
    store.saveNow();
    // A folder where state.json belongs: every write of it fails.
    QFile::remove(fixture.dataFile(u"state.json"_s));
    QDir().mkpath(fixture.dataFile(u"state.json/blocked"_s));
    fixture.clock.advance(2min);
    LogCapture log;

    store.deleteExpiredItems();
    QCOMPARE(contentOf(path), QByteArray("data"));
    QCOMPARE(store.items().size(), 1);
    QVERIFY(log.contains(u"Ephemora state save failed: "_s));

    // The way is free again: the next tick saves first and then goes on as usual.
    QDir(fixture.dataFile(u"state.json"_s)).removeRecursively();
    store.retryFailedSaves();
    QCOMPARE(listedPaths(fixture), QStringList{path});
    store.deleteExpiredItems();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(listedPaths(fixture), QStringList());
}

void TestDisposalSafety::ownDataIsNeverPutOnACountdown_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("the data folder") << u"data folder"_s;
    QTest::newRow("a file inside it") << u"state file"_s;
    QTest::newRow("the Recovery folder") << u"recovery"_s;
    QTest::newRow("a folder that holds it") << u"data home"_s;
    QTest::newRow("the root") << u"root"_s;
    QTest::newRow("through a link to the data folder") << u"link"_s;
}

void TestDisposalSafety::ownDataIsNeverPutOnACountdown()
{
    QFETCH(QString, which);
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    QDir().mkpath(fixture.recoveryFolder());
    makeLink(fixture.dataFolder(), fixture.work(u"shortcut"_s));
    const QString path = which == u"data folder"_s  ? fixture.dataFolder()
                         : which == u"state file"_s ? fixture.dataFile(u"state.json"_s)
                         : which == u"recovery"_s   ? fixture.recoveryFolder()
                         : which == u"data home"_s  ? fixture.dataHome()
                         : which == u"root"_s       ? u"/"_s
                                                    : fixture.work(u"shortcut"_s);
    QSignalSpy refused(&store.admission(), &ItemAdmission::ownDataRefused);
    const QString fine = fixture.makeFile(u"fine.txt"_s);

    store.admission().addFiles({path, fine});
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().path, fine);
    QCOMPARE(refused.size(), 1);

    store.admission().addAutoCleanFolder(path);
    QVERIFY(store.settings().autoCleanFolders.isEmpty());
    QCOMPARE(refused.size(), 2);
}

void TestDisposalSafety::watchedDataFolderIsNotCleaned()
{
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    fixture.settingsStore->saveNow();
    // A rule written into the settings file by hand, or from before this was refused.
    fixture.changeSettings([&](EphemoraSettings& settings) {
        auto rule = EphemoraAutoCleanFolderRule::newRule(fixture.dataFolder(), fixture.clock.now());
        rule.includeExistingFiles = true;
        settings.autoCleanFolders = {rule};
    });
    LogCapture log;
    store.autoClean().scan();
    store.autoClean().scan();
    QVERIFY(store.items().isEmpty());
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.contains(u"Ephemora will not clean its own data folder: "_s));
}

void TestDisposalSafety::ownDataOnTheListIsDroppedAndNeverDisposedOf_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("which");
    for (const QString& which :
         {u"data folder"_s, u"state file"_s, u"recovery"_s, u"data home"_s, u"home"_s, u"root"_s}) {
        QTest::addRow("%s, into the Trash", qPrintable(which)) << Mode::Trash << which;
        QTest::addRow("%s, into Recovery", qPrintable(which)) << Mode::Recovery << which;
    }
}

// A list from a hand edit, an older version or another machine may name what adding refuses.
void TestDisposalSafety::ownDataOnTheListIsDroppedAndNeverDisposedOf()
{
    QFETCH(Mode, mode);
    QFETCH(QString, which);
    StoreFixture fixture;
    // A home of the test's own: the one check that must hold is never tried on the real one.
    const QByteArray realHome = qgetenv("HOME");
    const QString home = fixture.makeFolder(u"home"_s);
    qputenv("HOME", QFile::encodeName(home));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
    fixture.trash = FakeTrash(fixture.work(u"trashed"_s));
    fixture.makeStore();
    setMode(fixture, mode);
    QDir().mkpath(fixture.recoveryFolder());
    const QString fine = fixture.makeFile(u"fine.txt"_s);
    addExpiring(fixture, fine);
    fixture.store->saveNow();
    fixture.settingsStore->saveNow();
    fixture.store.reset();
    fixture.settingsStore.reset();
    const QString path = which == u"data folder"_s  ? fixture.dataFolder()
                         : which == u"state file"_s ? fixture.dataFile(u"state.json"_s)
                         : which == u"recovery"_s   ? fixture.recoveryFolder()
                         : which == u"data home"_s  ? fixture.dataHome()
                         : which == u"home"_s       ? home
                                                    : u"/"_s;
    QList<EphemoraItem> items = EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))
                                    .value_or(QList<EphemoraItem>());
    EphemoraItem own = items.first();
    own.id = EphemoraItem::newId();
    own.path = path;
    items.prepend(own);
    fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems(items));
    const QByteArray settingsBefore = fixture.readDataFile(u"settings.json"_s);

    LogCapture log;
    EphemoraStore& store = fixture.makeStore();
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.items().first().path, fine);
    QVERIFY(log.contains(u"Ephemora dropped its own data from the list: "_s + path));
    fixture.clock.advance(2min);
    store.deleteExpiredItems();
    QVERIFY(!QFile::exists(fine));
    QCOMPARE(fixture.readDataFile(u"settings.json"_s), settingsBefore);
    QVERIFY(QFileInfo(home).isDir());
    QCOMPARE(listedPaths(fixture), QStringList());

    // The last check, right before the disposal: an item that reached the list some other way.
    const qsizetype traces = fixture.trash.trashed.size();
    own.expiresAt = fixture.clock.now() - 1min;
    store.list().insert(own, 0);
    store.deleteExpiredItems();
    QCOMPARE(store.items().size(), 1);
    QVERIFY(store.disposals().failure(own.id));
    QCOMPARE(fixture.trash.trashed.size(), traces);
    QCOMPARE(fixture.readDataFile(u"settings.json"_s), settingsBefore);
    QVERIFY(QFileInfo(home).isDir());

    // And it can always be taken off the list.
    ItemCommands commands(store);
    QVERIFY(commands.remove(path).ok());
    QVERIFY(store.items().isEmpty());
}

void TestDisposalSafety::existenceFollowsLinks()
{
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    fixture.changeSettings([](EphemoraSettings& settings) {
        settings.defaultExpirationMinutes = 60;
        settings.fileTypeRules = {EphemoraFileTypeRule::newRule()};
        settings.fileTypeRules.first().extensionsCSV = u".pdf"_s;
        settings.fileTypeRules.first().lifespanMinutes = 5;
    });
    makeLink(u"/nonexistent/target"_s, fixture.work(u"dangling.pdf"_s));
    const QString folder = fixture.makeFolder(u"papers"_s);
    makeLink(folder, fixture.work(u"papers.pdf"_s));

    store.admission().addFiles({fixture.work(u"dangling.pdf"_s), fixture.work(u"papers.pdf"_s)});

    // A dangling link names nothing; a link to a folder is a folder, whatever its name says,
    // and it is the link that is on the list.
    QCOMPARE(store.items().size(), 1);
    const EphemoraItem& item = store.items().first();
    QCOMPARE(item.path, fixture.work(u"papers.pdf"_s));
    QCOMPARE(item.expiresAt - item.addedAt, std::chrono::milliseconds(60min));
}

void TestDisposalSafety::longNamesExpireTwiceIntoRecovery()
{
    StoreFixture fixture;
    EphemoraStore& store = fixture.makeStore();
    // 254 bytes of UTF-8: the name fits, "name-1.txt" would not.
    const QString name = QString(125, u'é') + u".txt"_s;
    for (int round = 0; round < 2; ++round) {
        const QString path = fixture.makeFile(name, "round " + QByteArray::number(round));
        addExpiring(fixture, path);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        QVERIFY(store.items().isEmpty());
        QVERIFY(!QFile::exists(path));
    }
    const QStringList kept = entries(fixture.recoveryFolder());
    QCOMPARE(kept.size(), 2);
    for (const QString& entry : kept) {
        QVERIFY(entry.toUtf8().size() <= 255);
        QVERIFY(entry.endsWith(u".txt"_s));
    }
}

void TestDisposalSafety::unreadableStateFileIsLoggedWithItsCause()
{
    StoreFixture fixture;
    fixture.writeDataFile(u"state.json"_s, "[{\"id\": ");
    LogCapture log;
    fixture.makeStore();
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().contains(u"not valid JSON at byte "_s),
             qPrintable(log.lines.first()));
}

EPHEMORA_MOUNTING_TEST_MAIN(TestDisposalSafety)
#include "tst_disposalsafety.moc"
