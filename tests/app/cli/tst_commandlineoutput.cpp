// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the options for scripts print for people: the tables, the status, the line for each path
// that was not done, and the exit status.

#include "LanguageScope.h"
#include "app/cli/CommandLineOutput.h"

#include <QTest>

#include <ctime>

using namespace Qt::Literals::StringLiterals;
using Status = PathOutcome::Status;

Q_DECLARE_METATYPE(CommandAction)
Q_DECLARE_METATYPE(Status)

namespace {

Timestamp at(const char* iso)
{
    return *Timestamps::fromIso(iso);
}

const Timestamp now = at("2026-03-01T10:00:00Z");

ListedItem item(const QString& name, const char* expires, qint64 secondsLeft, bool locked)
{
    ListedItem entry;
    entry.item.id = name;
    entry.item.displayName = name;
    entry.item.path = u"/home/me/"_s + name;
    entry.item.addedAt = now;
    entry.item.expiresAt = at(expires);
    entry.item.locked = locked;
    entry.secondsLeft = secondsLeft;
    return entry;
}

PathOutcome outcome(const QString& path, Status status, const QString& reason = {})
{
    PathOutcome result;
    result.path = path;
    result.status = status;
    result.reason = reason;
    return result;
}

} // namespace

class TestCommandLineOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Times are shown in local time: the test's is UTC.
        qputenv("TZ", "UTC");
        ::tzset();
    }
    void init() { Localized::setLanguageOverride(false); }
    void cleanup() { Localized::setLanguageOverride(std::nullopt); }

    void listsTheItemsInColumns()
    {
        CommandReport report;
        report.items = {item(u"report.pdf"_s, "2026-03-01T12:00:00Z", 7200, false),
                        item(u"a folder with a long name"_s, "2026-03-03T09:30:59Z", 1, true),
                        item(u"x"_s, "2026-03-01T09:00:00Z", 0, false)};

        const CommandLineOutput::Printed printed =
            CommandLineOutput::print(CommandAction::List, report, false, now);

        QCOMPARE(printed.status, 0);
        QVERIFY(printed.errors.isEmpty());
        QCOMPARE(QString::fromUtf8(printed.out),
                 u"NAME                       TIME LEFT  EXPIRES           LOCKED  PATH\n"
                 u"report.pdf                 2h         2026-03-01 12:00  no      "
                 u"/home/me/report.pdf\n"
                 // A second left still shows the minute it is in.
                 u"a folder with a long name  1min       2026-03-03 09:30  yes     "
                 u"/home/me/a folder with a long name\n"
                 u"x                          due        2026-03-01 09:00  no      /home/me/x\n"_s);

        LanguageScope italian(true);
        const QString italianHeader =
            QString::fromUtf8(CommandLineOutput::print(CommandAction::List, report, false, now).out)
                .section(u'\n', 0, 0);
        QCOMPARE(
            italianHeader,
            u"NOME                       TEMPO RIMASTO  SCADENZA          BLOCCATO  PERCORSO"_s);
    }

    void saysWhenThereIsNothing_data()
    {
        QTest::addColumn<CommandAction>("action");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("no items") << CommandAction::List << false
                                  << QByteArray("Nothing is on a countdown.\n");
        QTest::newRow("no records")
            << CommandAction::Recovery << false << QByteArray("The Recovery folder is empty.\n");
        // For scripts, an empty list is an empty list.
        QTest::newRow("no items, for scripts")
            << CommandAction::List << true << QByteArray("{\n  \"items\": []\n}\n");
    }

    void saysWhenThereIsNothing()
    {
        QFETCH(CommandAction, action);
        QFETCH(bool, json);
        QFETCH(QByteArray, out);
        QCOMPARE(CommandLineOutput::print(action, {}, json, now).out, out);
    }

    void listsTheRecoveryRecords()
    {
        ListedRecord record;
        record.record.displayName = u"photos"_s;
        record.record.originalPath = u"/home/me/photos"_s;
        record.record.deletedAt = at("2026-03-01T08:00:00Z");
        record.record.purgeAfter = at("2026-03-02T08:00:00Z");
        CommandReport report;
        report.records = {record};

        QCOMPARE(QString::fromUtf8(
                     CommandLineOutput::print(CommandAction::Recovery, report, false, now).out),
                 u"NAME    DELETED           PURGED IN  FROM\n"
                 u"photos  2026-03-01 08:00  22h        /home/me/photos\n"_s);
    }

    void tellsTheStatus()
    {
        CommandReport report;
        report.status.running = true;
        report.status.paused = true;
        report.status.items = 3;
        report.status.locked = 1;
        report.status.inRecovery = 2;
        report.status.nextExpiry = at("2026-03-01T11:30:00Z");
        report.status.nextName = u"report.pdf"_s;
        report.status.dataFolder = u"/home/me/.local/share/Ephemora"_s;

        QCOMPARE(QString::fromUtf8(
                     CommandLineOutput::print(CommandAction::Status, report, false, now).out),
                 u"Ephemora:     running\n"
                 u"Countdowns:   paused\n"
                 u"Items:        3\n"
                 u"Locked:       1\n"
                 u"Failing:      0\n"
                 u"In Recovery:  2\n"
                 u"Next expiry:  report.pdf in 1h 30min (2026-03-01 11:30)\n"
                 u"Data folder:  /home/me/.local/share/Ephemora\n"_s);

        report.status = {};
        const QString idle = QString::fromUtf8(
            CommandLineOutput::print(CommandAction::Status, report, false, now).out);
        QVERIFY2(idle.startsWith(u"Ephemora:     not running\nCountdowns:   not paused\n"_s),
                 qPrintable(idle));
        QVERIFY2(idle.contains(u"Next expiry:  none\n"_s), qPrintable(idle));
    }

    void nextExpiryNeverSaysInDue_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<QString>("line");
        // now is 10:00 UTC.
        QTest::newRow("ahead") << false << u"2026-03-01T10:01:00Z"_s
                               << u"Next expiry:  a.txt in 1min (2026-03-01 10:01)"_s;
        QTest::newRow("this very moment") << false << u"2026-03-01T10:00:00Z"_s
                                          << u"Next expiry:  a.txt, due since 2026-03-01 10:00"_s;
        QTest::newRow("past") << false << u"2026-03-01T09:30:00Z"_s
                              << u"Next expiry:  a.txt, due since 2026-03-01 09:30"_s;
        QTest::newRow("past, Italian")
            << true << u"2026-03-01T09:30:00Z"_s
            << u"Prossima scadenza:    a.txt, scaduto dal 2026-03-01 09:30"_s;
    }

    void nextExpiryNeverSaysInDue()
    {
        QFETCH(bool, italian);
        QFETCH(QString, expiresAt);
        QFETCH(QString, line);
        const LanguageScope language(italian);
        CommandReport report;
        report.status.nextExpiry = at(expiresAt.toLatin1().constData());
        report.status.nextName = u"a.txt"_s;

        const QString printed = QString::fromUtf8(
            CommandLineOutput::print(CommandAction::Status, report, false, now).out);
        QVERIFY2(printed.contains(line + u'\n'), qPrintable(printed));
    }

    void namesEachPathNotDone_data()
    {
        QTest::addColumn<CommandAction>("action");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("line");

        const QString path = u"/home/me/a.txt"_s;
        QTest::newRow("not listed") << CommandAction::Lock << Status::NotListed
                                    << u"ephemora: \u201c/home/me/a.txt\u201d is not on the list"_s;
        QTest::newRow("not in the Recovery folder")
            << CommandAction::Restore << Status::NotInRecovery
            << u"ephemora: \u201c/home/me/a.txt\u201d is not in the Recovery folder"_s;
        QTest::newRow("not there, to add")
            << CommandAction::Add << Status::NotFound
            << u"ephemora: \u201c/home/me/a.txt\u201d was not added: no such file or folder"_s;
        QTest::newRow("a link to nothing, to add")
            << CommandAction::Add << Status::LinkToNothing
            << u"ephemora: \u201c/home/me/a.txt\u201d was not added: it is a link to nothing"_s;
        QTest::newRow("own data, to add")
            << CommandAction::Add << Status::OwnData
            << u"ephemora: \u201c/home/me/a.txt\u201d was not added: it is Ephemora's own data"_s;
        QTest::newRow("own data, to remove")
            << CommandAction::Remove << Status::OwnData
            << u"ephemora: \u201c/home/me/a.txt\u201d is Ephemora's own data"_s;
        QTest::newRow("too late to lock")
            << CommandAction::Lock << Status::BeingDisposedOf
            << u"ephemora: \u201c/home/me/a.txt\u201d is being disposed of now"_s;
        QTest::newRow("not a path")
            << CommandAction::Unlock << Status::InvalidPath
            << u"ephemora: \u201c/home/me/a.txt\u201d is not an absolute path Ephemora can use"_s;
        QTest::newRow("could not be deleted")
            << CommandAction::DeleteNow << Status::Failed
            << u"ephemora: \u201c/home/me/a.txt\u201d could not be deleted: Permission denied"_s;
        QTest::newRow("could not be restored")
            << CommandAction::Restore << Status::Failed
            << u"ephemora: \u201c/home/me/a.txt\u201d could not be restored: Permission denied"_s;
        QTest::newRow("the program went away")
            << CommandAction::Lock << Status::Failed
            << u"ephemora: nothing was done to \u201c/home/me/a.txt\u201d: Permission denied"_s;
        QTest::newRow("the program did not answer")
            << CommandAction::Remove << Status::Unanswered
            << u"ephemora: the running Ephemora did not answer for \u201c/home/me/a.txt\u201d, "
               u"which may or may not be done: Permission denied"_s;
    }

    void namesEachPathNotDone()
    {
        QFETCH(CommandAction, action);
        QFETCH(Status, status);
        QFETCH(QString, line);

        CommandReport report;
        report.outcomes = {outcome(u"/home/me/fine"_s, Status::Done),
                           outcome(u"/home/me/a.txt"_s, status, u"Permission denied"_s)};
        const CommandLineOutput::Printed printed =
            CommandLineOutput::print(action, report, false, now);

        QCOMPARE(printed.errors, QStringList{line});
        QCOMPARE(printed.status, 1);
    }

    void linesAreTranslated_data()
    {
        QTest::addColumn<CommandAction>("action");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("line");
        QTest::newRow("could not be deleted")
            << CommandAction::DeleteNow << Status::Failed << u"Permesso negato"_s
            << u"ephemora: impossibile eliminare \u00ab/a\u00bb: Permesso negato"_s;
        QTest::newRow("not listed") << CommandAction::Lock << Status::NotListed << QString()
                                    << u"ephemora: \u00ab/a\u00bb non \u00e8 nella lista"_s;
    }

    void linesAreTranslated()
    {
        QFETCH(CommandAction, action);
        QFETCH(Status, status);
        QFETCH(QString, reason);
        QFETCH(QString, line);
        LanguageScope italian(true);
        QCOMPARE(CommandLineOutput::failureLine(action, outcome(u"/a"_s, status, reason)), line);
    }

    void statusIsTranslated()
    {
        LanguageScope italian(true);
        // The program runs and the countdowns are not paused.
        CommandReport report;
        report.status.running = true;
        const QString status = QString::fromUtf8(
            CommandLineOutput::print(CommandAction::Status, report, false, now).out);
        QVERIFY2(status.startsWith(u"Ephemora:             in esecuzione\n"
                                   u"Conti alla rovescia:  non in pausa\n"_s),
                 qPrintable(status));
    }

    void restoreSaysWhereEachWent()
    {
        CommandReport report;
        PathOutcome restored = outcome(u"/home/me/a.txt"_s, Status::Done);
        restored.results = {u"/home/me/a.txt"_s, u"/home/me/a-1.txt"_s};
        report.outcomes = {restored};

        const CommandLineOutput::Printed printed =
            CommandLineOutput::print(CommandAction::Restore, report, false, now);
        QCOMPARE(printed.out, QByteArray("/home/me/a.txt\n/home/me/a-1.txt\n"));
        QCOMPARE(printed.status, 0);
        // Other actions are quiet when all went well.
        report.outcomes.first().results = {u"/home/me/a.txt"_s};
        QVERIFY(CommandLineOutput::print(CommandAction::Add, report, false, now).out.isEmpty());
    }

    void aProblemOfTheWholeCommandShowsNoAnswer()
    {
        CommandReport report;
        report.items = {item(u"x"_s, "2026-03-01T12:00:00Z", 60, false)};
        report.problems = {u"ephemora: the running Ephemora did not answer: Timeout"_s};

        const CommandLineOutput::Printed printed =
            CommandLineOutput::print(CommandAction::List, report, true, now);
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.errors, report.problems);
        QCOMPARE(printed.status, 1);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineOutput)
#include "tst_commandlineoutput.moc"
