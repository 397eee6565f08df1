// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What each command line asks for, and which ones are usage errors (exit status 2).

#include "LanguageScope.h"
#include "app/cli/CommandLineOptions.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Outcome = CommandLineOptions::Parsed::Outcome;

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(CommandAction)

class TestCommandLineOptions : public QObject {
    Q_OBJECT

    static CommandLineOptions::Parsed parse(const QStringList& arguments,
                                            const QStringList& notUtf8 = {})
    {
        return CommandLineOptions::parse(QStringList{u"ephemora"_s} + arguments, u"/here"_s,
                                         notUtf8);
    }

private slots:
    void init() { Localized::setLanguageOverride(false); }
    void cleanup() { Localized::setLanguageOverride(std::nullopt); }

    void readsTheOptionsForScripts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandAction>("action");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<std::optional<qint64>>("minutes");
        QTest::addColumn<bool>("json");

        const std::optional<qint64> none;
        QTest::newRow("add, the rules' lifespan")
            << QStringList{u"--add"_s, u"a.txt"_s, u"/abs/b"_s} << CommandAction::Add
            << QStringList{u"/here/a.txt"_s, u"/abs/b"_s} << none << false;
        QTest::newRow("add for a day and a half")
            << QStringList{u"--add"_s, u"a.txt"_s, u"--for"_s, u"1d12h"_s} << CommandAction::Add
            << QStringList{u"/here/a.txt"_s} << std::optional<qint64>(2160) << false;
        QTest::newRow("--for=, before the paths")
            << QStringList{u"--for=45m"_s, u"--add"_s, u"a"_s} << CommandAction::Add
            << QStringList{u"/here/a"_s} << std::optional<qint64>(45) << false;
        QTest::newRow("list") << QStringList{u"--list"_s} << CommandAction::List << QStringList{}
                              << none << false;
        QTest::newRow("list as JSON") << QStringList{u"--list"_s, u"--json"_s}
                                      << CommandAction::List << QStringList{} << none << true;
        QTest::newRow("lock, a file URI")
            << QStringList{u"--lock"_s, u"file:///tmp/a%20b"_s} << CommandAction::Lock
            << QStringList{u"/tmp/a b"_s} << none << false;
        QTest::newRow("unlock, loosely written")
            << QStringList{u"--unlock"_s, u"./x/../y/"_s} << CommandAction::Unlock
            << QStringList{u"/here/y"_s} << none << false;
        QTest::newRow("retime takes the duration first")
            << QStringList{u"--retime"_s, u"2h"_s, u"a"_s, u"b"_s} << CommandAction::Retime
            << QStringList{u"/here/a"_s, u"/here/b"_s} << std::optional<qint64>(120) << false;
        QTest::newRow("remove") << QStringList{u"--remove"_s, u"a"_s} << CommandAction::Remove
                                << QStringList{u"/here/a"_s} << none << false;
        QTest::newRow("delete now")
            << QStringList{u"--delete-now"_s, u"a"_s} << CommandAction::DeleteNow
            << QStringList{u"/here/a"_s} << none << false;
        QTest::newRow("a path that looks like an option, after --")
            << QStringList{u"--remove"_s, u"--"_s, u"--lock"_s} << CommandAction::Remove
            << QStringList{u"/here/--lock"_s} << none << false;
        QTest::newRow("pause") << QStringList{u"--pause"_s} << CommandAction::Pause << QStringList{}
                               << none << false;
        QTest::newRow("resume") << QStringList{u"--resume"_s} << CommandAction::Resume
                                << QStringList{} << none << false;
        QTest::newRow("status as JSON") << QStringList{u"--json"_s, u"--status"_s}
                                        << CommandAction::Status << QStringList{} << none << true;
        QTest::newRow("recovery") << QStringList{u"--recovery"_s} << CommandAction::Recovery
                                  << QStringList{} << none << false;
        QTest::newRow("restore") << QStringList{u"--restore"_s, u"/tmp/x"_s}
                                 << CommandAction::Restore << QStringList{u"/tmp/x"_s} << none
                                 << false;
    }

    void readsTheOptionsForScripts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandAction, action);
        QFETCH(QStringList, paths);
        QFETCH(std::optional<qint64>, minutes);
        QFETCH(bool, json);

        const CommandLineOptions::Parsed parsed = parse(arguments);
        QCOMPARE(parsed.outcome, Outcome::Command);
        QCOMPARE(parsed.request.action, action);
        QCOMPARE(parsed.request.paths, paths);
        QCOMPARE(parsed.request.minutes, minutes);
        QCOMPARE(parsed.json, json);
        QVERIFY(parsed.refused.isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line"); // the first line; a hint at --help follows

        QTest::newRow("unknown option")
            << QStringList{u"--bogus"_s} << u"ephemora: Unknown option 'bogus'."_s;
        QTest::newRow("a value missing") << QStringList{u"--add"_s, u"a"_s, u"--for"_s}
                                         << u"ephemora: Missing value after '--for'."_s;
        QTest::newRow("two actions") << QStringList{u"--lock"_s, u"--remove"_s, u"a"_s}
                                     << u"ephemora: choose one of --lock, --remove, not several"_s;
        QTest::newRow("an action and the selection")
            << QStringList{u"--add-selection"_s, u"--list"_s}
            << u"ephemora: choose one of --add-selection, --list, not several"_s;
        QTest::newRow("no path") << QStringList{u"--delete-now"_s}
                                 << u"ephemora: --delete-now needs at least one PATH"_s;
        QTest::newRow("a path where none goes")
            << QStringList{u"--status"_s, u"a"_s}
            << u"ephemora: --status takes no PATH: \u201ca\u201d"_s;
        QTest::newRow("--for without --add")
            << QStringList{u"--lock"_s, u"--for"_s, u"2h"_s, u"a"_s}
            << u"ephemora: --for goes with --add only"_s;
        QTest::newRow("--for alone, with paths") << QStringList{u"--for"_s, u"2h"_s, u"a"_s}
                                                 << u"ephemora: --for goes with --add only"_s;
        QTest::newRow("--json with --lock")
            << QStringList{u"--lock"_s, u"--json"_s, u"a"_s}
            << u"ephemora: --json goes with --list, --recovery or --status only"_s;
        QTest::newRow("--json alone")
            << QStringList{u"--json"_s}
            << u"ephemora: --json goes with --list, --recovery or --status only"_s;
        QTest::newRow("a bad duration")
            << QStringList{u"--add"_s, u"a"_s, u"--for"_s, u"2 hours"_s}
            << u"ephemora: \u201c2 hours\u201d is not a duration: write it as 45m, 2h, 3d, 1w or "
               u"1d12h"_s;
        QTest::newRow("a duration past a year")
            << QStringList{u"--retime"_s, u"366d"_s, u"a"_s}
            << u"ephemora: \u201c366d\u201d is not within one minute and a year"_s;
        QTest::newRow("retime without a duration, a path taken for it")
            << QStringList{u"--retime"_s, u"a.txt"_s}
            << u"ephemora: \u201ca.txt\u201d is not a duration: write it as 45m, 2h, 3d, 1w or "
               u"1d12h"_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);

        const CommandLineOptions::Parsed parsed = parse(arguments);
        QCOMPARE(parsed.outcome, Outcome::Usage);
        const QStringList lines = parsed.text.split(u'\n');
        QCOMPARE(lines.first(), line);
        QCOMPARE(lines.last(), u"Try \u201cephemora --help\u201d for the options."_s);
    }

    void usageErrorsAreTranslated()
    {
        LanguageScope italian(true);
        const CommandLineOptions::Parsed parsed = parse({u"--retime"_s, u"5x"_s, u"a"_s});
        QCOMPARE(parsed.text,
                 u"ephemora: \u00ab5x\u00bb non \u00e8 una durata: scrivila come 45m, 2h, 3d, 1w o "
                 u"1d12h\nProva \u00abephemora --help\u00bb per le opzioni."_s);
    }

    void plainLaunchIsUnchanged()
    {
        CommandLineOptions::Parsed parsed = parse({u"a.txt"_s, u"b"_s});
        QCOMPARE(parsed.outcome, Outcome::Launch);
        QCOMPARE(parsed.paths, (QStringList{u"a.txt"_s, u"b"_s}));
        QVERIFY(!parsed.addSelection);
        parsed = parse({u"--add-selection"_s, u"--autostart"_s});
        QCOMPARE(parsed.outcome, Outcome::Launch);
        QVERIFY(parsed.paths.isEmpty());
        QVERIFY(parsed.addSelection);
        QVERIFY(parsed.atLogin);
    }

    void helpListsEveryOption()
    {
        const CommandLineOptions::Parsed parsed = parse({u"--lock"_s, u"--help"_s});
        QCOMPARE(parsed.outcome, Outcome::Help);
        for (const char* option :
             {"--add", "--for <DURATION>", "--list", "--json", "--lock", "--unlock",
              "--retime <DURATION>", "--remove", "--delete-now", "--pause", "--resume", "--status",
              "--recovery", "--restore", "--add-selection"}) {
            QVERIFY2(parsed.text.contains(QLatin1String(option)), option);
        }
        QVERIFY(!parsed.text.contains(u"--autostart"_s));
        // Where an expired file goes: each of the three fates.
        const QString flat = parsed.text.simplified();
        for (const char* fate : {"to the Recovery folder", "to the Trash", "deleted for good"}) {
            QVERIFY2(flat.contains(QLatin1String(fate)), fate);
        }
        QCOMPARE(parse({u"--version"_s}).outcome, Outcome::Version);
    }

    void argumentsThatNameNoPath()
    {
        const CommandLineOptions::Parsed parsed =
            parse({u"--lock"_s, u"a"_s, QString(), u"https://example.org/x"_s, u"b\uFFFD"_s},
                  {u"b\uFFFD"_s});
        QCOMPARE(parsed.outcome, Outcome::Command);
        QCOMPARE(parsed.request.paths, QStringList{u"/here/a"_s});
        QCOMPARE(parsed.refused.size(), 3);
        QCOMPARE(parsed.refused.at(0).reason, CommandLine::Refusal::Empty);
        QCOMPARE(parsed.refused.at(1).reason, CommandLine::Refusal::NotLocal);
        QCOMPARE(parsed.refused.at(2).reason, CommandLine::Refusal::NotUtf8);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_commandlineoptions.moc"
