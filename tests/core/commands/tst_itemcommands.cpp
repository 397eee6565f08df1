// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operations scripts use, as both the running program and a run on the data folder do them:
// which paths they take, what they do to the lists and the files, and what they answer.

#include "FileTrees.h"
#include "StoreFixture.h"
#include "core/commands/ItemCommands.h"
#include "core/engine/DiskWork.h"
#include "core/storage/JsonCoding.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Status = PathOutcome::Status;

namespace {

enum class Operation { Add, Lock, Unlock, Retime, Remove, DeleteNow, Restore };

// One path through one operation, waiting for the answer where it comes later.
PathOutcome perform(ItemCommands& commands, Operation operation, const QString& path)
{
    std::optional<PathOutcome> answer;
    const auto take = [&answer](const PathOutcome& outcome) { answer = outcome; };
    switch (operation) {
    case Operation::Add:
        return commands.add(path, std::nullopt);
    case Operation::Lock:
        return commands.lock(path);
    case Operation::Unlock:
        return commands.unlock(path);
    case Operation::Retime:
        return commands.retime(path, 30);
    case Operation::Remove:
        return commands.remove(path);
    case Operation::DeleteNow:
        commands.deleteNow(path, take);
        break;
    case Operation::Restore:
        commands.restore(path, take);
        break;
    }
    if (!answer) {
        qFatal("the operation did not answer at once");
    }
    return *answer;
}

// The report of a request, once its last slice has run.
CommandReport runToEnd(ItemCommands& commands, const CommandRequest& request)
{
    std::optional<CommandReport> report;
    commands.run(request, [&report](const CommandReport& done) { report = done; });
    if (!QTest::qWaitFor([&report] { return report.has_value(); })) {
        qFatal("the request was not answered");
    }
    return *report;
}

// Every row of the list is where its index says.
bool indexFindsEveryRow(const EphemoraStore& store)
{
    for (qsizetype row = 0; row < store.items().size(); ++row) {
        if (store.list().rowOfPath(store.items().at(row).path) != row ||
            store.list().rowOfId(store.items().at(row).id) != row) {
            return false;
        }
    }
    return true;
}

QList<EphemoraItem> itemsOnDisk(const StoreFixture& fixture)
{
    return EphemoraJson::decodeItems(fixture.readDataFile(u"state.json"_s))
        .value_or(QList<EphemoraItem>());
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(CommandAction)
Q_DECLARE_METATYPE(Status)

class TestItemCommands : public QObject {
    Q_OBJECT

private slots:
    // What every operation refuses before it looks at the list.
    void refusesPaths_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("path"); // "DATA" stands for the data folder
        QTest::addColumn<Status>("status");

        const QList<std::pair<const char*, Operation>> listed{
            {"lock", Operation::Lock},
            {"unlock", Operation::Unlock},
            {"retime", Operation::Retime},
            {"remove", Operation::Remove},
            {"delete now", Operation::DeleteNow},
        };
        const QList<std::pair<const char*, Operation>> all =
            listed + QList<std::pair<const char*, Operation>>{{"add", Operation::Add},
                                                              {"restore", Operation::Restore}};
        for (const auto& [name, operation] : all) {
            QTest::addRow("%s: relative", name)
                << operation << u"docs/a.txt"_s << Status::InvalidPath;
            QTest::addRow("%s: empty", name) << operation << QString() << Status::InvalidPath;
            QTest::addRow("%s: a NUL inside", name)
                << operation << u"/tmp/a\u0000b"_s << Status::InvalidPath;
        }
        for (const auto& [name, operation] : listed) {
            QTest::addRow("%s: the data folder", name) << operation << u"DATA"_s << Status::OwnData;
            QTest::addRow("%s: the root", name) << operation << u"/"_s << Status::OwnData;
            QTest::addRow("%s: not listed", name)
                << operation << u"/tmp/not-listed"_s << Status::NotListed;
        }
        QTest::newRow("add: the data folder") << Operation::Add << u"DATA"_s << Status::OwnData;
        QTest::newRow("add: the root") << Operation::Add << u"/"_s << Status::OwnData;
        QTest::newRow("add: nothing there")
            << Operation::Add << u"/tmp/not-there-at-all"_s << Status::NotFound;
        QTest::newRow("restore: not in the Recovery folder")
            << Operation::Restore << u"/tmp/not-listed"_s << Status::NotInRecovery;
    }

    void refusesPaths()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, path);
        QFETCH(Status, status);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        store.admission().addFiles({fixture.makeFile(u"listed.txt"_s)});
        store.saveNow();
        const QByteArray before = fixture.readDataFile(u"state.json"_s);
        ItemCommands commands(store);
        if (path == u"DATA"_s) {
            path = fixture.dataFolder();
        }

        const PathOutcome outcome = perform(commands, operation, path);

        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.path, path);
        QVERIFY(outcome.results.isEmpty());
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!store.hasPendingSave());
        QCOMPARE(fixture.readDataFile(u"state.json"_s), before);
    }

    void addsWithTheLifespanAsked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<qint64>>("minutes");
        QTest::addColumn<qint64>("expected");

        // A rule gives .pdf files 30 minutes; the default is 120.
        QTest::newRow("fixed") << u"a.txt"_s << std::optional<qint64>(45) << qint64(45);
        QTest::newRow("fixed beats the rule")
            << u"a.pdf"_s << std::optional<qint64>(2880) << qint64(2880);
        QTest::newRow("the rule") << u"a.pdf"_s << std::optional<qint64>() << qint64(30);
        QTest::newRow("the default") << u"a.txt"_s << std::optional<qint64>() << qint64(120);
    }

    void addsWithTheLifespanAsked()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<qint64>, minutes);
        QFETCH(qint64, expected);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.defaultExpirationMinutes = 120;
            EphemoraFileTypeRule rule = EphemoraFileTypeRule::newRule();
            rule.extensionsCSV = u".pdf"_s;
            rule.lifespanMinutes = 30;
            settings.fileTypeRules = {rule};
        });
        ItemCommands commands(store);
        const QString path = fixture.makeFile(name);

        const PathOutcome outcome = commands.add(path, minutes);

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.results, QStringList{path});
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().expiresAt,
                 fixture.clock.now() + std::chrono::minutes(expected));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<std::optional<qint64>>("minutes");
        QTest::addColumn<Status>("status");

        QTest::newRow("a link to nothing")
            << u"dangling"_s << std::optional<qint64>() << Status::LinkToNothing;
        QTest::newRow("no minute")
            << u"file"_s << std::optional<qint64>(0) << Status::InvalidDuration;
        QTest::newRow("over a year")
            << u"file"_s << std::optional<qint64>(525601) << Status::InvalidDuration;
        QTest::newRow("inside the data folder")
            << u"own"_s << std::optional<qint64>() << Status::OwnData;
        QTest::newRow("a folder holding the data folder")
            << u"holder"_s << std::optional<qint64>() << Status::OwnData;
    }

    void addRefusals()
    {
        QFETCH(QString, what);
        QFETCH(std::optional<qint64>, minutes);
        QFETCH(Status, status);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        QString path = fixture.makeFile(u"file.txt"_s);
        if (what == u"dangling"_s) {
            path = fixture.work(u"dangling"_s);
            makeLink(fixture.work(u"gone"_s), path);
        } else if (what == u"own"_s) {
            path = fixture.dataFile(u"settings.json"_s);
        } else if (what == u"holder"_s) {
            path = fixture.dataHome();
        }

        QCOMPARE(commands.add(path, minutes).status, status);
        QVERIFY(store.items().isEmpty());
    }

    void addingAgainRestartsTheCountdownOfTheListedPath()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        const QString real = fixture.makeFile(u"real/a.txt"_s);
        makeLink(fixture.work(u"real"_s), fixture.work(u"through"_s));
        commands.add(real, 60);
        store.lockItem(store.items().first().id);
        fixture.clock.advance(10min);

        // Given through a link to its folder: the item listed under the real path.
        const PathOutcome outcome = commands.add(fixture.work(u"through/a.txt"_s), 60);

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.results, QStringList{real});
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().expiresAt, fixture.clock.now() + 60min);
        QVERIFY(store.items().first().locked);
    }

    void changesTheListedItem()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        const QString path = fixture.makeFile(u"docs/a.txt"_s);
        const QString other = fixture.makeFile(u"docs/b.txt"_s);
        store.admission().addFiles({path, other}, 60, false);
        fixture.clock.advance(5min);
        // A path written loosely, or through a link to its folder, finds the item too.
        makeLink(fixture.work(u"docs"_s), fixture.work(u"link"_s));
        const QString loose = fixture.work(u"docs/./../docs//a.txt"_s);
        const QString linked = fixture.work(u"link/a.txt"_s);

        QVERIFY(commands.lock(loose).ok());
        QVERIFY(store.items().at(0).locked);
        QVERIFY(commands.lock(path).ok()); // locked already: stays so
        QVERIFY(store.items().at(0).locked);
        QVERIFY(commands.unlock(linked).ok());
        QVERIFY(!store.items().at(0).locked);
        QVERIFY(commands.unlock(path).ok()); // unlocked already: stays so
        QVERIFY(!store.items().at(0).locked);

        QVERIFY(commands.retime(path, 1440).ok());
        QCOMPARE(store.items().at(0).expiresAt, fixture.clock.now() + 1440min);
        QCOMPARE(commands.retime(path, 0).status, Status::InvalidDuration);
        QCOMPARE(commands.retime(path, 525601).status, Status::InvalidDuration);
        QCOMPARE(store.items().at(0).expiresAt, fixture.clock.now() + 1440min);

        QVERIFY(commands.remove(linked).ok());
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items().first().path, other);
        QVERIFY(QFile::exists(path));
        QCOMPARE(commands.remove(path).status, Status::NotListed);
        store.saveNow();
        QCOMPARE(itemsOnDisk(fixture).size(), 1);
    }

    void deleteNowDisposesAsTheButtonDoes_data()
    {
        QTest::addColumn<bool>("threaded");
        QTest::newRow("at once") << false;
        QTest::newRow("on the disk's thread") << true;
    }

    void deleteNowDisposesAsTheButtonDoes()
    {
        QFETCH(bool, threaded);
        StoreFixture fixture;
        fixture.makeSettingsStore();
        ThreadedDiskWork disk;
        EphemoraStore store(*fixture.settingsStore, {fixture.clock, fixture.trash, fixture.desktop,
                                                     fixture.theme, threaded ? &disk : nullptr});
        ItemCommands commands(store);
        const QString path = fixture.makeFile(u"a.txt"_s, "the file");
        store.admission().addFiles({path}, 60, false);
        store.lockItem(store.items().first().id); // locked or not: it goes

        QList<PathOutcome> answers;
        commands.deleteNow(path,
                           [&answers](const PathOutcome& outcome) { answers.append(outcome); });
        if (threaded) {
            QVERIFY(answers.isEmpty());
            QTRY_COMPARE(answers.size(), 1);
        }

        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.first().ok());
        QVERIFY(store.items().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(store.recovery().records().size(), 1);
        QCOMPARE(contentOf(store.recovery().records().first().recoveryPath),
                 QByteArray("the file"));
        // Written ahead: the lists on disk no longer name it, and hold its record.
        QVERIFY(itemsOnDisk(fixture).isEmpty());
    }

    void deleteNowSaysWhyTheFileStayed()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
        });
        fixture.trash.failWith(EACCES);
        ItemCommands commands(store);
        const QString path = fixture.makeFile(u"a.txt"_s);
        const QString other = fixture.makeFile(u"b.txt"_s);
        store.admission().addFiles({path, other});

        const CommandReport report =
            runToEnd(commands, {CommandAction::DeleteNow, {path, fixture.work(u"c.txt"_s)}, {}});

        QCOMPARE(report.outcomes.size(), 2);
        QCOMPARE(report.outcomes.at(0).status, Status::Failed);
        QCOMPARE(report.outcomes.at(0).reason, FsResult::failure(EACCES).message());
        QCOMPARE(report.outcomes.at(1).status, Status::NotListed);
        QVERIFY(!report.ok());
        QCOMPARE(store.items().size(), 2);
        QVERIFY(QFile::exists(path));
        QCOMPARE(commands.list().first().failure, FsResult::failure(EACCES).message());
    }

    void restoresTheRecordsOfAPath()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        // The same path expired twice, and another file once.
        const QString path = fixture.makeFile(u"docs/report.txt"_s, "first");
        store.admission().addFiles({path}, 1, false);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        fixture.makeFile(u"docs/report.txt"_s, "second");
        const QString other = fixture.makeFile(u"docs/other.txt"_s, "other");
        store.admission().addFiles({path, other}, 1, false);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        QCOMPARE(store.recovery().records().size(), 3);
        const QString otherInRecovery = store.recovery().records().last().recoveryPath;

        const CommandReport report =
            runToEnd(commands, {CommandAction::Restore, {path, otherInRecovery}, {}});

        QVERIFY(report.ok());
        QCOMPARE(report.outcomes.at(0).results,
                 (QStringList{path, fixture.work(u"docs/report-1.txt"_s)}));
        QCOMPARE(contentOf(path), QByteArray("first"));
        QCOMPARE(contentOf(fixture.work(u"docs/report-1.txt"_s)), QByteArray("second"));
        // Named by where it lies in the Recovery folder.
        QCOMPARE(report.outcomes.at(1).results, QStringList{other});
        QCOMPARE(contentOf(other), QByteArray("other"));
        QVERIFY(store.recovery().records().isEmpty());
        QVERIFY(store.items().isEmpty()); // not on a countdown again
    }

    void restoreSaysWhyARecordStayed()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        const QString path = fixture.makeFile(u"docs/report.txt"_s);
        store.admission().addFiles({path}, 1, false);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        // Its folder is now a link: it is not put back through it.
        QVERIFY(QDir(fixture.work(u"docs"_s)).removeRecursively());
        makeLink(fixture.makeFolder(u"elsewhere"_s), fixture.work(u"docs"_s));

        std::optional<PathOutcome> answer;
        commands.restore(path, [&answer](const PathOutcome& outcome) { answer = outcome; });

        QVERIFY(answer);
        QCOMPARE(answer->status, Status::Failed);
        QCOMPARE(answer->reason,
                 store.recovery().failure(store.recovery().records().first().id)->message());
        QCOMPARE(store.recovery().records().size(), 1);
        QCOMPARE(commands.recovery().first().failure, answer->reason);
    }

    void restoreAnswersWhenTheDiskIsDone()
    {
        StoreFixture fixture;
        fixture.makeSettingsStore();
        ThreadedDiskWork disk;
        EphemoraStore store(*fixture.settingsStore,
                            {fixture.clock, fixture.trash, fixture.desktop, fixture.theme, &disk});
        ItemCommands commands(store);
        const QString path = fixture.makeFile(u"report.txt"_s);
        store.admission().addFiles({path}, 1, false);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        QTRY_COMPARE(store.recovery().records().size(), 1);
        QTRY_VERIFY(!store.disposals().isPassRunning());
        // The panel restores a record of its own meanwhile: not ours to answer.
        const QString panels = fixture.makeFile(u"panels.txt"_s);
        store.admission().addFiles({panels}, 1, false);
        fixture.clock.advance(2min);
        store.deleteExpiredItems();
        QTRY_COMPARE(store.recovery().records().size(), 2);

        QList<PathOutcome> answers;
        store.recovery().restore(store.recovery().records().last().id);
        commands.restore(path, [&answers](const PathOutcome& outcome) { answers.append(outcome); });

        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers.size(), 1);
        QVERIFY(answers.first().ok());
        QCOMPARE(answers.first().results, QStringList{path});
        QTRY_VERIFY(store.recovery().records().isEmpty());
        QCOMPARE(answers.size(), 1);
    }

    void pausesAndResumes()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        commands.run({CommandAction::Pause, {}, {}}, [](const CommandReport&) {});
        QVERIFY(store.settings().pauseAllCountdowns);
        QVERIFY(commands.status().paused);
        commands.run({CommandAction::Resume, {}, {}}, [](const CommandReport&) {});
        QVERIFY(!store.settings().pauseAllCountdowns);
        QVERIFY(!commands.status().paused);
    }

    void listsAndCounts()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
        });
        ItemCommands commands(store);
        const QString soon = fixture.makeFile(u"soon.txt"_s);
        const QString later = fixture.makeFile(u"later.txt"_s);
        const QString first = fixture.makeFile(u"first-but-locked.txt"_s);
        store.admission().addFiles({later}, 120, false);
        store.admission().addFiles({soon}, 30, false);
        store.admission().addFiles({first}, 5, false);
        store.lockItem(store.items().at(2).id);
        fixture.clock.advance(500ms);

        const QList<ListedItem> listed = commands.list();
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.at(0).item, store.items().at(0));
        // Rounded up: the half second gone still leaves the 120th minute begun.
        QCOMPARE(listed.at(0).secondsLeft, 120 * 60);
        QCOMPARE(listed.at(1).secondsLeft, 30 * 60);
        QVERIFY(listed.at(0).failure.isEmpty());

        StoreStatus status = commands.status();
        QCOMPARE(status.items, 3);
        QCOMPARE(status.locked, 1);
        QCOMPARE(status.failing, 0);
        QCOMPARE(status.inRecovery, 0);
        QVERIFY(!status.running);
        QCOMPARE(status.nextPath, soon);
        QCOMPARE(status.nextName, u"soon.txt"_s);
        QCOMPARE(*status.nextExpiry, store.items().at(1).expiresAt);
        QCOMPARE(status.dataFolder, fixture.dataFolder());

        // Past its time and failing: counted so, and listed with no time left.
        fixture.trash.failWith(EROFS);
        fixture.clock.advance(31min);
        store.deleteExpiredItems();
        QCOMPARE(commands.list().at(1).secondsLeft, 0);
        status = commands.status();
        QCOMPARE(status.failing, 1);
        // Counted apart, and never the next to go: that is the next one that can.
        QCOMPARE(status.nextPath, later);
        QCOMPARE(*status.nextExpiry, store.items().at(0).expiresAt);
    }

    void reportKeepsTheOrderOfThePaths()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        const QString a = fixture.makeFile(u"a.txt"_s);
        const QString b = fixture.makeFile(u"b.txt"_s);

        const CommandReport report =
            runToEnd(commands, {CommandAction::Add, {a, fixture.work(u"missing"_s), b}, 90});

        QCOMPARE(report.outcomes.size(), 3);
        QCOMPARE(report.outcomes.at(0).path, a);
        QVERIFY(report.outcomes.at(0).ok());
        QCOMPARE(report.outcomes.at(1).status, Status::NotFound);
        QCOMPARE(report.outcomes.at(2).path, b);
        QVERIFY(report.outcomes.at(2).ok());
        QVERIFY(!report.ok());
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.items().at(1).expiresAt, fixture.clock.now() + 90min);
    }

    // A remove of many paths: each path has its own outcome, the list changes once, and the
    // index still finds every item that stayed (and none that went) without being rebuilt.
    void removesManyPathsInOneChange()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        QStringList paths;
        for (int i = 0; i < 120; ++i) {
            paths.append(fixture.makeFile(u"f%1.txt"_s.arg(i)));
        }
        store.admission().addFiles(paths, 60, false);
        const int rebuilds = store.list().lookup().rebuildCount();
        // Every third one, scattered: more separate runs than the views hear one by one.
        QStringList removed;
        for (qsizetype i = 0; i < paths.size(); i += 3) {
            removed.append(paths.at(i));
        }
        QSignalSpy changes(&store.list(), &ItemList::changed);
        commands.setSliceTime(1h); // one slice, however slow the machine

        const CommandReport report = runToEnd(
            commands, {CommandAction::Remove, removed + QStringList{fixture.work(u"none"_s)}, {}});

        QCOMPARE(report.outcomes.size(), removed.size() + 1);
        for (qsizetype i = 0; i < removed.size(); ++i) {
            QCOMPARE(report.outcomes.at(i).path, removed.at(i));
            QVERIFY(report.outcomes.at(i).ok());
        }
        QCOMPARE(report.outcomes.last().status, Status::NotListed);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(store.list().lookup().rebuildCount(), rebuilds);
        QCOMPARE(store.items().size(), paths.size() - removed.size());
        QVERIFY(indexFindsEveryRow(store));
        for (const QString& path : std::as_const(removed)) {
            QCOMPARE(store.list().rowOfPath(path), -1);
        }
        store.saveNow();
        QCOMPARE(itemsOnDisk(fixture).size(), store.items().size());
    }

    // A request in the shortest slices: the event loop turns between them, each path still has
    // its own outcome, and the list is as a request done at once would leave it, its index
    // followed without a rebuild. (A change that takes half the list or more may rebuild it from
    // the rows that stay, which costs less than the rows that went; the rows kept here are more
    // than those asked about, so no slice ever does.)
    void slicedRequestAnswersEachPath_data()
    {
        QTest::addColumn<CommandAction>("action");
        QTest::newRow("add") << CommandAction::Add;
        QTest::newRow("lock") << CommandAction::Lock;
        QTest::newRow("retime") << CommandAction::Retime;
        QTest::newRow("remove") << CommandAction::Remove;
    }

    void slicedRequestAnswersEachPath()
    {
        QFETCH(CommandAction, action);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        ItemCommands commands(store);
        QStringList paths;
        for (int i = 0; i < 150; ++i) {
            paths.append(fixture.makeFile(u"f%1.txt"_s.arg(i)));
        }
        QStringList kept;
        for (int i = 0; i <= paths.size(); ++i) {
            kept.append(fixture.makeFile(u"kept%1.txt"_s.arg(i)));
        }
        if (action != CommandAction::Add) {
            store.admission().addFiles(paths + kept, 60, false);
        }
        const int rebuilds = store.list().lookup().rebuildCount();
        const QString missing = fixture.work(u"missing.txt"_s);
        QStringList asked = paths;
        asked.insert(70, missing);
        commands.setSliceTime(0ns);

        std::optional<CommandReport> report;
        bool turned = false;
        bool turnedBeforeTheAnswer = false;
        commands.run({action, asked, 30}, [&](const CommandReport& done) {
            report = done;
            turnedBeforeTheAnswer = turned;
        });
        QTimer::singleShot(0, [&turned] { turned = true; });
        QVERIFY(!report);
        QTRY_VERIFY(report);

        QVERIFY(turnedBeforeTheAnswer);
        QCOMPARE(report->outcomes.size(), asked.size());
        for (qsizetype i = 0; i < asked.size(); ++i) {
            QCOMPARE(report->outcomes.at(i).path, asked.at(i));
            if (i == 70) {
                QCOMPARE(report->outcomes.at(i).status,
                         action == CommandAction::Add ? Status::NotFound : Status::NotListed);
            } else {
                QVERIFY(report->outcomes.at(i).ok());
            }
        }
        QCOMPARE(store.list().lookup().rebuildCount(), rebuilds);
        QVERIFY(indexFindsEveryRow(store));
        switch (action) {
        case CommandAction::Add:
            QCOMPARE(store.items().size(), paths.size());
            QCOMPARE(report->outcomes.last().results, QStringList{store.items().last().path});
            break;
        case CommandAction::Remove:
            QCOMPARE(store.items().size(), kept.size());
            for (const QString& path : std::as_const(kept)) {
                QVERIFY(store.list().rowOfPath(path) >= 0);
            }
            break;
        default:
            QCOMPARE(store.items().size(), paths.size() + kept.size());
            for (const QString& path : std::as_const(paths)) {
                const EphemoraItem& item = store.items().at(store.list().rowOfPath(path));
                if (action == CommandAction::Lock) {
                    QVERIFY(item.locked);
                } else {
                    QCOMPARE(item.expiresAt, fixture.clock.now() + 30min);
                }
            }
            QVERIFY(!store.items().last().locked);
            break;
        }
    }

    // The program ends (its store closes) or its commands go during a request in slices: what
    // the slices so far did stays done, nothing more is, and no answer comes.
    void endingStopsARequestWhereItIs_data()
    {
        QTest::addColumn<bool>("storeCloses");
        QTest::newRow("the store closes") << true;
        QTest::newRow("the commands go") << false;
    }

    void endingStopsARequestWhereItIs()
    {
        QFETCH(bool, storeCloses);
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        auto commands = std::make_unique<ItemCommands>(store);
        QStringList paths;
        for (int i = 0; i < 20; ++i) {
            paths.append(fixture.makeFile(u"f%1.txt"_s.arg(i)));
        }
        store.admission().addFiles(paths, 60, false);
        commands->setSliceTime(0ns);

        bool answered = false;
        commands->run({CommandAction::Remove, paths, {}},
                      [&answered](const CommandReport&) { answered = true; });
        // The first slice ran at once, with the call.
        QCOMPARE(store.items().size(), paths.size() - 1);
        if (storeCloses) {
            store.close();
        } else {
            commands.reset();
        }
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }

        QVERIFY(!answered);
        QCOMPARE(store.items().size(), paths.size() - 1);
        QVERIFY(indexFindsEveryRow(store));
    }
};

QTEST_GUILESS_MAIN(TestItemCommands)
#include "tst_itemcommands.moc"
