// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimestampPrinting.h"
#include "core/model/Timestamp.h"
#include "core/model/Uuids.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono;

Q_DECLARE_METATYPE(Timestamp)

namespace {

Timestamp at(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0)
{
    return Timestamp{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s} +
           milliseconds{ms};
}

} // namespace

class TestTimestamp : public QObject {
    Q_OBJECT

private slots:
    void writesWholeSecondsInUtc_data();
    void writesWholeSecondsInUtc();
    void readsRealCalendarTimes_data();
    void readsRealCalendarTimes();
    void rejectsAnyOtherForm_data();
    void rejectsAnyOtherForm();
    void convertsToAndFromQDateTime();

    void uuidIsWrittenUpperCase();
    void readsUuids_data();
    void readsUuids();
};

void TestTimestamp::writesWholeSecondsInUtc_data()
{
    QTest::addColumn<Timestamp>("time");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("epoch") << Timestamp{} << "1970-01-01T00:00:00Z"_ba;
    QTest::newRow("fraction dropped") << at(2025, 3, 1, 10, 0, 0, 750) << "2025-03-01T10:00:00Z"_ba;
    QTest::newRow("last millisecond of a leap day")
        << at(2024, 2, 29, 23, 59, 59, 999) << "2024-02-29T23:59:59Z"_ba;
    // Before 1970 the fraction must be floored, not truncated towards zero.
    QTest::newRow("before the epoch") << Timestamp{milliseconds{-500}} << "1969-12-31T23:59:59Z"_ba;
    QTest::newRow("far past") << Timestamps::farPast() << "0001-01-01T00:00:00Z"_ba;
    QTest::newRow("last writable second")
        << at(9999, 12, 31, 23, 59, 59, 999) << "9999-12-31T23:59:59Z"_ba;
    QTest::newRow("beyond year 9999 is clamped")
        << at(12000, 6, 1, 0, 0, 0) << "9999-12-31T23:59:59Z"_ba;
    QTest::newRow("before year 0 is clamped")
        << at(-40, 6, 1, 0, 0, 0) << "0000-01-01T00:00:00Z"_ba;
}

void TestTimestamp::writesWholeSecondsInUtc()
{
    QFETCH(Timestamp, time);
    QFETCH(QByteArray, text);
    QCOMPARE(Timestamps::toIso(time), text);
}

void TestTimestamp::readsRealCalendarTimes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Timestamp>("time");

    QTest::newRow("example") << "2025-03-01T14:05:09Z"_ba << at(2025, 3, 1, 14, 5, 9);
    QTest::newRow("far past") << "0001-01-01T00:00:00Z"_ba << Timestamps::farPast();
    QTest::newRow("leap day") << "2024-02-29T12:00:00Z"_ba << at(2024, 2, 29, 12, 0, 0);
    QTest::newRow("leap day of 2000") << "2000-02-29T00:00:00Z"_ba << at(2000, 2, 29, 0, 0, 0);
    QTest::newRow("end of a day") << "2025-12-31T23:59:59Z"_ba << at(2025, 12, 31, 23, 59, 59);
    QTest::newRow("before the epoch") << "1969-07-20T20:17:40Z"_ba << at(1969, 7, 20, 20, 17, 40);
}

void TestTimestamp::readsRealCalendarTimes()
{
    QFETCH(QByteArray, text);
    QFETCH(Timestamp, time);
    const auto read = Timestamps::fromIso(text.toStdString());
    QVERIFY(read);
    QCOMPARE(*read, time);
    QCOMPARE(Timestamps::toIso(*read), text);
}

void TestTimestamp::rejectsAnyOtherForm_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << ""_ba;
    QTest::newRow("fraction") << "2025-03-01T14:05:09.000Z"_ba;
    QTest::newRow("offset") << "2025-03-01T14:05:09+00:00"_ba;
    QTest::newRow("offset without Z") << "2025-03-01T14:05:09+0000"_ba;
    QTest::newRow("no designator") << "2025-03-01T14:05:09"_ba;
    QTest::newRow("lower-case z") << "2025-03-01T14:05:09z"_ba;
    QTest::newRow("lower-case t") << "2025-03-01t14:05:09Z"_ba;
    QTest::newRow("space for T") << "2025-03-01 14:05:09Z"_ba;
    QTest::newRow("leading space") << " 2025-03-01T14:05:09Z"_ba;
    QTest::newRow("trailing space") << "2025-03-01T14:05:09Z "_ba;
    QTest::newRow("date only") << "2025-03-01"_ba;
    QTest::newRow("no seconds") << "2025-03-01T14:05Z"_ba;
    QTest::newRow("signed year") << "+025-03-01T14:05:09Z"_ba;
    QTest::newRow("letter in month") << "2025-0a-01T14:05:09Z"_ba;
    QTest::newRow("month 0") << "2025-00-01T14:05:09Z"_ba;
    QTest::newRow("month 13") << "2025-13-01T14:05:09Z"_ba;
    QTest::newRow("day 0") << "2025-03-00T14:05:09Z"_ba;
    QTest::newRow("31 April") << "2025-04-31T14:05:09Z"_ba;
    QTest::newRow("29 February of a common year") << "2025-02-29T14:05:09Z"_ba;
    QTest::newRow("29 February of 1900") << "1900-02-29T14:05:09Z"_ba;
    QTest::newRow("hour 24") << "2025-03-01T24:00:00Z"_ba;
    QTest::newRow("minute 60") << "2025-03-01T14:60:09Z"_ba;
    QTest::newRow("leap second") << "2016-12-31T23:59:60Z"_ba;
    QTest::newRow("slashes") << "2025/03/01T14:05:09Z"_ba;
}

void TestTimestamp::rejectsAnyOtherForm()
{
    QFETCH(QByteArray, text);
    QVERIFY(!Timestamps::fromIso(text.toStdString()));
}

void TestTimestamp::convertsToAndFromQDateTime()
{
    const Timestamp time = at(2025, 3, 1, 10, 0, 0, 750);
    const QDateTime dateTime = Timestamps::toDateTime(time);
    QCOMPARE(dateTime.toUTC().toString(Qt::ISODateWithMs), u"2025-03-01T10:00:00.750Z"_s);
    QCOMPARE(Timestamps::fromDateTime(dateTime), time);
}

void TestTimestamp::uuidIsWrittenUpperCase()
{
    const QUuid id = QUuid::fromString(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_s);
    QCOMPARE(Uuids::toText(id), u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s);

    const QUuid fresh = QUuid::createUuid();
    QCOMPARE(Uuids::fromText(Uuids::toText(fresh).toStdString()), fresh);
}

void TestTimestamp::readsUuids_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("upper case") << "0F8FAD5B-D9CB-469F-A165-70867728950E"_ba << true;
    QTest::newRow("lower case") << "0f8fad5b-d9cb-469f-a165-70867728950e"_ba << true;
    QTest::newRow("mixed case") << "0f8FAD5b-D9cb-469F-a165-70867728950E"_ba << true;
    QTest::newRow("nil") << "00000000-0000-0000-0000-000000000000"_ba << true;
    QTest::newRow("braces") << "{0F8FAD5B-D9CB-469F-A165-70867728950E}"_ba << false;
    QTest::newRow("no hyphens") << "0F8FAD5BD9CB469FA16570867728950E"_ba << false;
    QTest::newRow("hyphen moved") << "0F8FAD5BD-9CB-469F-A165-70867728950E"_ba << false;
    QTest::newRow("not hex") << "0F8FAD5B-D9CB-469F-A165-70867728950G"_ba << false;
    QTest::newRow("too short") << "0F8FAD5B-D9CB-469F-A165-70867728950"_ba << false;
    QTest::newRow("too long") << "0F8FAD5B-D9CB-469F-A165-70867728950EE"_ba << false;
    QTest::newRow("urn") << "urn:uuid:0F8FAD5B-D9CB-469F-A165-70867728950E"_ba << false;
    QTest::newRow("spaces") << " 0F8FAD5B-D9CB-469F-A165-70867728950E"_ba << false;
    QTest::newRow("empty") << ""_ba << false;
}

void TestTimestamp::readsUuids()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const auto id = Uuids::fromText(text.toStdString());
    QCOMPARE(id.has_value(), valid);
    if (valid) {
        QCOMPARE(Uuids::toText(*id), QString::fromLatin1(text).toUpper());
    }
}

QTEST_GUILESS_MAIN(TestTimestamp)
#include "tst_timestamp.moc"
