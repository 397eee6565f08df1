// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "ui/widgets/DurationEditor.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QSpinBox>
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

    void dayFieldRangeFollowsTheUpperLimit()
    {
        DurationEditor week(1, 10080);
        QCOMPARE(week.field(Part::Days)->maximum(), 7);
        DurationEditor year(1, 525600);
        QCOMPARE(year.field(Part::Days)->maximum(), 365);
        QCOMPARE(year.field(Part::Hours)->maximum(), 23);
        QCOMPARE(year.field(Part::Minutes)->maximum(), 59);
    }

    // The keyboard alone: typed digits, Up/Down and Page Up/Down, every field in the Tab order.
    void fieldsTakeTheKeyboard_data()
    {
        QTest::addColumn<Part>("part");
        QTest::addColumn<QString>("keys"); // digits typed, or "up", "down", "pageup", "pagedown"
        QTest::addColumn<qint64>("written");
        const qint64 start = 1440 + 2 * 60 + 30; // 1 d 2 h 30 min
        QTest::newRow("typed minutes") << Part::Minutes << u"45"_s << start + 15;
        QTest::newRow("typed hours") << Part::Hours << u"7"_s << start + 5 * 60;
        QTest::newRow("typed days") << Part::Days << u"12"_s << start + 11 * 1440;
        // The field refuses the digit that would leave its range.
        QTest::newRow("typed past the range stays in it")
            << Part::Hours << u"99"_s << start + 7 * 60;
        QTest::newRow("up") << Part::Minutes << u"up"_s << start + 1;
        QTest::newRow("down") << Part::Hours << u"down"_s << start - 60;
        QTest::newRow("page up") << Part::Minutes << u"pageup"_s << start + 10;
        QTest::newRow("page down") << Part::Days << u"pagedown"_s << start - 1440;
    }
    void fieldsTakeTheKeyboard()
    {
        QFETCH(Part, part);
        QFETCH(QString, keys);
        QFETCH(qint64, written);
        DurationEditor editor(1, 525600);
        editor.setTotalMinutes(1440 + 2 * 60 + 30);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy edits(&editor, &DurationEditor::totalMinutesEdited);
        QSpinBox* field = editor.field(part);
        QVERIFY(field->focusPolicy() & Qt::TabFocus);
        field->setFocus();
        if (keys == u"up"_s || keys == u"down"_s) {
            QTest::keyClick(field, keys == u"up"_s ? Qt::Key_Up : Qt::Key_Down);
        } else if (keys.startsWith(u"page"_s)) {
            QTest::keyClick(field, keys == u"pageup"_s ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            field->selectAll();
            QTest::keyClicks(field, keys);
            QCOMPARE(edits.size(), 0); // nothing until the field is done with
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.at(0).at(0).toLongLong(), written);
    }

    void titlesNameTheFields()
    {
        DurationEditor editor(1, 525600);
        for (const auto& [part, title] :
             {std::pair{Part::Days, u"Days"_s}, std::pair{Part::Hours, u"Hours"_s},
              std::pair{Part::Minutes, u"Minutes"_s}}) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor.field(part));
            QVERIFY(field);
            QCOMPARE(field->text(QAccessible::Name), title);
        }
    }
};

QTEST_MAIN(TestDurationEditor)
#include "tst_durationeditor.moc"
