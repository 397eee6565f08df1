// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileTrees.h"
#include "TemporaryMount.h"
#include "core/storage/DataFolderLock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// One owner per data folder, whoever else tries: this process, another one, the engine tool.
class TestDataFolderLock : public QObject {
    Q_OBJECT

private slots:
    void secondOwnerIsToldWhoHoldsIt()
    {
        QTemporaryDir home;
        DataFolderLock first{AppPaths(home.path())};
        QCOMPARE(first.acquire(), DataFolderLock::Outcome::Acquired);

        DataFolderLock second{AppPaths(home.path())};
        QCOMPARE(second.acquire(), DataFolderLock::Outcome::HeldElsewhere);
        QVERIFY2(second.problem().contains(QString::number(::getpid())),
                 qPrintable(second.problem()));
        QVERIFY(!second.isHeld());
    }

    void aKilledOwnerLetsGo()
    {
        QTemporaryDir home;
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            DataFolderLock held{AppPaths(home.path())};
            const char answer = held.acquire() == DataFolderLock::Outcome::Acquired ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 0;
        QCOMPARE(::read(ready[0], &answer, 1), ssize_t(1));
        QCOMPARE(answer, 'y');

        DataFolderLock mine{AppPaths(home.path())};
        QCOMPARE(mine.acquire(), DataFolderLock::Outcome::HeldElsewhere);
        QVERIFY(mine.problem().contains(QString::number(child)));

        // However the owner ends, the kernel lets go of the lock.
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(mine.acquire(), DataFolderLock::Outcome::Acquired);
        ::close(ready[0]);
        ::close(ready[1]);
    }

    // A start while a command line works on the folder waits for it rather than giving up.
    void aStartWaitsForTheFolderToBeFree()
    {
        QTemporaryDir home;
        std::optional<DataFolderLock> commandLine(std::in_place, AppPaths(home.path()));
        QCOMPARE(commandLine->acquire(), DataFolderLock::Outcome::Acquired);

        DataFolderLock start{AppPaths(home.path())};
        int tries = 0;
        QCOMPARE(start.acquireWithin(std::chrono::minutes(1),
                                     [&] {
                                         ++tries;
                                         commandLine.reset(); // the command is done
                                     }),
                 DataFolderLock::Outcome::Acquired);
        QCOMPARE(tries, 1);

        // Held for good: it gives up once its patience is spent, and says who holds it.
        DataFolderLock late{AppPaths(home.path())};
        QCOMPARE(late.acquireWithin(std::chrono::milliseconds(0), [] {}),
                 DataFolderLock::Outcome::HeldElsewhere);
        QVERIFY2(late.problem().contains(QString::number(::getpid())), qPrintable(late.problem()));
    }

    void aLinkedLockFileIsNamed()
    {
        QTemporaryDir home;
        const QString data = home.path() + u"/Ephemora"_s;
        QDir().mkpath(data);
        makeFile(home.path() + u"/elsewhere"_s, "");
        QVERIFY(QFile::link(home.path() + u"/elsewhere"_s, data + u"/.lock"_s));

        DataFolderLock lock{AppPaths(home.path())};
        QCOMPARE(lock.acquire(), DataFolderLock::Outcome::Failed);
        QVERIFY2(lock.problem().contains(u"is a symbolic link"_s), qPrintable(lock.problem()));
        QVERIFY2(lock.problem().contains(data + u"/.lock"_s), qPrintable(lock.problem()));
    }

    void aReadOnlyFolderCanBeRead_data()
    {
        QTest::addColumn<bool>("lockFileThere");
        QTest::newRow("with its lock file") << true;
        QTest::newRow("never used, without one") << false;
    }

    void aReadOnlyFolderCanBeRead()
    {
        QFETCH(bool, lockFileThere);
        TemporaryMount disk(1024 * 1024);
        if (!disk.isMounted()) {
            SKIP_WITHOUT_MOUNT(disk.whyNot());
        }
        const QString data = disk.path() + u"/Ephemora"_s;
        QDir().mkpath(data);
        makeFile(data + u"/state.json"_s, "[]");
        if (lockFileThere) {
            makeFile(data + u"/.lock"_s, "");
        }
        QCOMPARE(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                 0);

        DataFolderLock writer{AppPaths(disk.path())};
        QCOMPARE(writer.acquire(), DataFolderLock::Outcome::Failed);
        DataFolderLock reader{AppPaths(disk.path())};
        QCOMPARE(reader.acquire(DataFolderLock::Use::ReadingOnly),
                 DataFolderLock::Outcome::Acquired);
        DataFolderLock another{AppPaths(disk.path())};
        QCOMPARE(another.acquire(DataFolderLock::Use::ReadingOnly),
                 DataFolderLock::Outcome::Acquired);
    }

    void engineToolRefusesAFolderInUse()
    {
        QTemporaryDir home;
        DataFolderLock held{AppPaths(home.path())};
        QCOMPARE(held.acquire(), DataFolderLock::Outcome::Acquired);

        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(EPHEMORA_ENGINE_TOOL), {u"--once"_s});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(u"Another Ephemora"_s));
        // It wrote nothing: the lists are the owner's.
        QVERIFY(!QFile::exists(home.path() + u"/Ephemora/state.json"_s));
    }

    void leftoversOfACrashAreRemovedByTheOwner()
    {
        QTemporaryDir home;
        const QString data = home.path() + u"/Ephemora"_s;
        QDir().mkpath(data + u"/Recovery"_s);
        QDir().mkpath(home.path() + u"/Trash/files"_s);
        makeFile(data + u"/.ephemora-write-a1b2c3d4"_s, "half a state file");
        // Half-made copies of moves to another disk, which the journal names.
        const QString copies[] = {data + u"/Recovery/.ephemora-move-e5f6g7h8"_s,
                                  home.path() + u"/Trash/files/.ephemora-move-q9r8s7t6"_s};
        QByteArray journal;
        for (const QString& copy : copies) {
            makeFolder(copy);
            makeFile(copy + u"/part"_s, "half a copy");
            journal += '+' + native(copy) + '\0';
        }
        makeFile(data + u"/moves-in-flight"_s, journal);
        // What the user keeps there under such names, and what is not in the journal.
        makeFolder(data + u"/.ephemora-write-folder12"_s);
        makeLink(data + u"/state.json"_s, data + u"/.ephemora-write-linkto12"_s);
        makeFile(data + u"/Recovery/.ephemora-move-abcdefgh"_s, "the user's");
        makeFile(home.path() + u"/Trash/files/.ephemora-move-zyxwvuts"_s, "trashed by the user");
        makeFile(data + u"/Recovery/report.pdf"_s, "kept");
        makeFile(data + u"/state.json"_s, "[]");

        DataFolderLock lock{AppPaths(home.path())};
        lock.removeLeftovers(); // not the owner yet: touches nothing
        QCOMPARE(entries(data + u"/Recovery"_s).size(), 3);
        QCOMPARE(lock.acquire(), DataFolderLock::Outcome::Acquired);
        lock.removeLeftovers();

        QCOMPARE(entries(data),
                 (QStringList{u".ephemora-write-folder12"_s, u".ephemora-write-linkto12"_s,
                              u".lock"_s, u"Recovery"_s, u"moves-in-flight"_s, u"state.json"_s}));
        QCOMPARE(entries(data + u"/Recovery"_s),
                 (QStringList{u".ephemora-move-abcdefgh"_s, u"report.pdf"_s}));
        QCOMPARE(entries(home.path() + u"/Trash/files"_s),
                 QStringList{u".ephemora-move-zyxwvuts"_s});
        QCOMPARE(contentOf(data + u"/moves-in-flight"_s), QByteArray());
    }
};

EPHEMORA_MOUNTING_TEST_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
