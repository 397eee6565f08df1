// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "ui/widgets/DurationEditor.h"
#include "ui/widgets/StepperControl.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Part = DurationEditor::Part;

Q_DECLARE_METATYPE(DurationEditor::Part)

class TestDurationEditor : public QObject {
    Q_OBJECT

private slots:
    void init() { Localized::setLanguageOverride(false); }
    void cleanup() { Localized::setLanguageOverride(std::nullopt); }

    void stepping_data()
    {
        QTest::addColumn<qint64>("maxTotal");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<Part>("part");
        QTest::addColumn<int>("delta");
        // -1: the step is refused and nothing is written.
        QTest::addColumn<qint64>("written");

        QTest::newRow("minutes down at the lower limit")
            << qint64(525600) << qint64(1) << Part::Minutes << -1 << qint64(1);
        QTest::newRow("hours up at 365 days")
            << qint64(525600) << qint64(525600) << Part::Hours << 1 << qint64(525600);
        QTest::newRow("days down keeps hours")
            << qint64(525600) << qint64(1500) << Part::Days << -1 << qint64(60);
        QTest::newRow("out of range shown clamped, then written")
            << qint64(10080) << qint64(20000) << Part::Minutes << 1 << qint64(10080);
        QTest::newRow("day stepper ends at the upper limit")
            << qint64(10080) << qint64(10080) << Part::Days << 1 << qint64(-1);
        QTest::newRow("day stepper of a year")
            << qint64(525600) << qint64(364 * 1440) << Part::Days << 1 << qint64(525600);
        QTest::newRow("hours end at 23")
            << qint64(525600) << qint64(23 * 60) << Part::Hours << 1 << qint64(-1);
        QTest::newRow("minutes end at 59")
            << qint64(525600) << qint64(59) << Part::Minutes << 1 << qint64(-1);
        QTest::newRow("minutes down")
            << qint64(525600) << qint64(59 + 60) << Part::Minutes << -1 << qint64(58 + 60);
        QTest::newRow("days never below 0")
            << qint64(525600) << qint64(30) << Part::Days << -1 << qint64(-1);
    }
    void stepping()
    {
        QFETCH(qint64, maxTotal);
        QFETCH(qint64, value);
        QFETCH(Part, part);
        QFETCH(int, delta);
        QFETCH(qint64, written);
        DurationEditor editor(1, maxTotal);
        editor.setTotalMinutes(value);
        QSignalSpy edits(&editor, &DurationEditor::totalMinutesEdited);
        editor.step(part, delta);
        if (written < 0) {
            QCOMPARE(edits.size(), 0);
        } else {
            QCOMPARE(edits.size(), 1);
            QCOMPARE(edits.at(0).at(0).toLongLong(), written);
        }
        // The editor keeps showing the bound value until its owner writes it back.
        QCOMPARE(editor.totalMinutes(), value);
    }

    void showsTheClampedValue_data()
    {
        QTest::addColumn<qint64>("maxTotal");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("above the limit") << qint64(10080) << qint64(20000) << false
                                         << QStringList{u"7 d"_s, u"0 h"_s, u"0 min"_s};
        QTest::newRow("zero from outside")
            << qint64(525600) << qint64(0) << false << QStringList{u"0 d"_s, u"0 h"_s, u"1 min"_s};
        QTest::newRow("italian day unit") << qint64(525600) << qint64(2 * 1440 + 3 * 60 + 45)
                                          << true << QStringList{u"2 g"_s, u"3 h"_s, u"45 min"_s};
    }
    void showsTheClampedValue()
    {
        QFETCH(qint64, maxTotal);
        QFETCH(qint64, value);
        QFETCH(bool, italian);
        QFETCH(QStringList, shown);
        LanguageScope language(italian);
        DurationEditor editor(1, maxTotal);
        editor.setTotalMinutes(value);
        QCOMPARE((QStringList{editor.valueText(Part::Days), editor.valueText(Part::Hours),
                              editor.valueText(Part::Minutes)}),
                 shown);
    }

    void dayStepperRangeFollowsTheUpperLimit()
    {
        DurationEditor week(1, 10080);
        QCOMPARE(week.stepper(Part::Days)->maximum(), 7);
        DurationEditor year(1, 525600);
        QCOMPARE(year.stepper(Part::Days)->maximum(), 365);
    }
};

QTEST_MAIN(TestDurationEditor)
#include "tst_durationeditor.moc"
