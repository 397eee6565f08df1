// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/DurationEditorMath.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

class TestDurations : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Localized::setLanguageOverride(std::nullopt); }

    void compact_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("italian");

        QTest::newRow("0") << qint64(0) << u"1min"_s << u"1min"_s;
        QTest::newRow("negative") << qint64(-90) << u"1min"_s << u"1min"_s;
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << u"1min"_s << u"1min"_s;
        QTest::newRow("45") << qint64(45) << u"45min"_s << u"45min"_s;
        QTest::newRow("60") << qint64(60) << u"1h"_s << u"1h"_s;
        QTest::newRow("90") << qint64(90) << u"1h 30min"_s << u"1h 30min"_s;
        QTest::newRow("1439") << qint64(1439) << u"23h 59min"_s << u"23h 59min"_s;
        QTest::newRow("1440") << qint64(1440) << u"1d"_s << u"1g"_s;
        QTest::newRow("1441") << qint64(1441) << u"1d 1min"_s << u"1g 1min"_s;
        QTest::newRow("1500") << qint64(1500) << u"1d 1h"_s << u"1g 1h"_s;
        QTest::newRow("2885") << qint64(2885) << u"2d 5min"_s << u"2g 5min"_s;
        QTest::newRow("10080") << qint64(10080) << u"7d"_s << u"7g"_s;
        QTest::newRow("525600") << qint64(525600) << u"365d"_s << u"365g"_s;
        QTest::newRow("no grouping")
            << qint64(1440 * 1234 + 61) << u"1234d 1h 1min"_s << u"1234g 1h 1min"_s;
    }

    void compact()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, english);
        QFETCH(QString, italian);

        Localized::setLanguageOverride(false);
        QCOMPARE(DurationFormatter::compact(minutes), english);
        Localized::setLanguageOverride(true);
        QCOMPARE(DurationFormatter::compact(minutes), italian);
    }

    void editorShows_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("minLimit");
        QTest::addColumn<qint64>("maxLimit");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("maxDays");

        QTest::newRow("1500") << qint64(1500) << qint64(1) << qint64(525600) << qint64(1)
                              << qint64(1) << qint64(0) << qint64(365);
        QTest::newRow("above the upper limit is shown at it")
            << qint64(20000) << qint64(1) << qint64(10080) << qint64(7) << qint64(0) << qint64(0)
            << qint64(7);
        QTest::newRow("0 from outside is shown as 1 minute")
            << qint64(0) << qint64(1) << qint64(525600) << qint64(0) << qint64(0) << qint64(1)
            << qint64(365);
        QTest::newRow("crossed limits: the lower wins")
            << qint64(5) << qint64(100) << qint64(50) << qint64(0) << qint64(1) << qint64(40)
            << qint64(0);
        QTest::newRow("negative upper limit: no days")
            << qint64(5) << qint64(-3000) << qint64(-10) << qint64(0) << qint64(0) << qint64(-10)
            << qint64(0);
        QTest::newRow("upper limit below a day")
            << qint64(30) << qint64(1) << qint64(1439) << qint64(0) << qint64(0) << qint64(30)
            << qint64(0);
    }

    void editorShows()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, minLimit);
        QFETCH(qint64, maxLimit);

        const DurationEditorMath editor{value, minLimit, maxLimit};
        QTEST(editor.days(), "days");
        QTEST(editor.hours(), "hours");
        QTEST(editor.minutes(), "minutes");
        QTEST(editor.maxDays(), "maxDays");
    }

    void editorSteps_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("minLimit");
        QTest::addColumn<qint64>("maxLimit");
        QTest::addColumn<char>("part");
        QTest::addColumn<qint64>("stepped");
        QTest::addColumn<qint64>("written");

        const qint64 year = 525600;
        QTest::newRow("minutes down to 0 at the lower limit")
            << qint64(1) << qint64(1) << year << 'm' << qint64(0) << qint64(1);
        QTest::newRow("hours up at 365 days")
            << year << qint64(1) << year << 'h' << qint64(1) << year;
        QTest::newRow("days down from 1500")
            << qint64(1500) << qint64(1) << year << 'd' << qint64(0) << qint64(60);
        QTest::newRow("minutes up from a value above the limit")
            << qint64(20000) << qint64(1) << qint64(10080) << 'm' << qint64(1) << qint64(10080);
        QTest::newRow("minutes up from 0 takes the shown 1 minute")
            << qint64(0) << qint64(1) << year << 'm' << qint64(2) << qint64(2);
        QTest::newRow("hours past 23 stay 23")
            << qint64(90) << qint64(1) << year << 'h' << qint64(24) << qint64(23 * 60 + 30);
        QTest::newRow("minutes below 0 become 0")
            << qint64(90) << qint64(1) << year << 'm' << qint64(-1) << qint64(60);
        QTest::newRow("negative days become 0")
            << qint64(3000) << qint64(1) << year << 'd' << qint64(-1) << qint64(3000 % 1440);
        QTest::newRow("days beyond any range saturate at the limit")
            << qint64(60) << qint64(1) << year << 'd' << std::numeric_limits<qint64>::max() << year;
        QTest::newRow("crossed limits write the lower one")
            << qint64(5) << qint64(100) << qint64(50) << 'm' << qint64(41) << qint64(100);
        QTest::newRow("an ordinary step")
            << qint64(1500) << qint64(1) << year << 'd' << qint64(3) << qint64(3 * 1440 + 60);
    }

    void editorSteps()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, minLimit);
        QFETCH(qint64, maxLimit);
        QFETCH(char, part);
        QFETCH(qint64, stepped);
        QFETCH(qint64, written);

        const DurationEditorMath editor{value, minLimit, maxLimit};
        qint64 result = 0;
        switch (part) {
        case 'd':
            result = editor.setDays(stepped);
            break;
        case 'h':
            result = editor.setHours(stepped);
            break;
        default:
            result = editor.setMinutes(stepped);
            break;
        }
        QCOMPARE(result, written);
    }
};

QTEST_GUILESS_MAIN(TestDurations)
#include "tst_durations.moc"
