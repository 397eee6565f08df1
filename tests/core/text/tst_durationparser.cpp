// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/DurationParser.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Problem = DurationParser::Result::Problem;

Q_DECLARE_METATYPE(Problem)

class TestDurationParser : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<qint64>("minutes");

        const auto ok = [](const char* name, const QString& text, qint64 minutes) {
            QTest::newRow(name) << text << Problem::None << minutes;
        };
        const auto bad = [](const char* name, const QString& text, Problem problem) {
            QTest::newRow(name) << text << problem << qint64(0);
        };

        ok("minutes", u"45m"_s, 45);
        ok("hours", u"2h"_s, 120);
        ok("days", u"3d"_s, 4320);
        ok("a week", u"1w"_s, 10080);
        ok("a day and a half", u"1d12h"_s, 2160);
        ok("every unit", u"1w2d3h4m"_s, 10080 + 2880 + 180 + 4);
        ok("units skipped", u"1w30m"_s, 10110);
        ok("a zero part", u"0h30m"_s, 30);
        ok("leading zeros", u"007m"_s, 7);
        ok("more minutes than an hour", u"90m"_s, 90);
        ok("the shortest", u"1m"_s, 1);
        ok("a year of days", u"365d"_s, 525600);
        ok("a year in weeks and a day", u"52w1d"_s, 525600);
        ok("a year in minutes", u"525600m"_s, 525600);

        bad("empty", QString(), Problem::Malformed);
        bad("a bare number", u"45"_s, Problem::Malformed);
        bad("a bare unit", u"h"_s, Problem::Malformed);
        bad("a number after the last unit", u"1h30"_s, Problem::Malformed);
        bad("upper case", u"2H"_s, Problem::Malformed);
        bad("a unit word", u"2hours"_s, Problem::Malformed);
        bad("seconds", u"30s"_s, Problem::Malformed);
        bad("smaller unit first", u"30m2h"_s, Problem::Malformed);
        bad("a unit twice", u"1h1h"_s, Problem::Malformed);
        bad("a space between", u"1d 12h"_s, Problem::Malformed);
        bad("a space around", u" 2h"_s, Problem::Malformed);
        bad("a sign", u"+2h"_s, Problem::Malformed);
        bad("negative", u"-2h"_s, Problem::Malformed);
        bad("a fraction", u"1.5h"_s, Problem::Malformed);
        bad("other digits", u"٣d"_s, Problem::Malformed);
        bad("nothing at all", u"0m"_s, Problem::OutOfRange);
        bad("zero of every unit", u"0w0d0h0m"_s, Problem::OutOfRange);
        bad("a minute over a year", u"365d1m"_s, Problem::OutOfRange);
        bad("53 weeks", u"53w"_s, Problem::OutOfRange);
        bad("a number no lifespan reaches", u"99999999999999999999m"_s, Problem::OutOfRange);
        bad("a huge number of weeks", u"9223372036854775807w"_s, Problem::OutOfRange);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Problem, problem);
        QFETCH(qint64, minutes);

        const DurationParser::Result result = DurationParser::parse(text);
        QCOMPARE(result.problem, problem);
        QCOMPARE(result.ok(), problem == Problem::None);
        if (result.ok()) {
            QCOMPARE(result.minutes, minutes);
        }
    }
};

QTEST_APPLESS_MAIN(TestDurationParser)
#include "tst_durationparser.moc"
