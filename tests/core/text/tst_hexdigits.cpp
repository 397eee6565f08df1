// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/HexDigits.h"

#include <QTest>

class TestHexDigits : public QObject {
    Q_OBJECT

private slots:
    void readsDigits_data();
    void readsDigits();
    void writesUpperCaseDigits_data();
    void writesUpperCaseDigits();
};

void TestHexDigits::readsDigits_data()
{
    QTest::addColumn<char>("character");
    QTest::addColumn<int>("value"); // -1: not a digit

    QTest::newRow("0") << '0' << 0;
    QTest::newRow("9") << '9' << 9;
    QTest::newRow("a") << 'a' << 10;
    QTest::newRow("f") << 'f' << 15;
    QTest::newRow("A") << 'A' << 10;
    QTest::newRow("F") << 'F' << 15;
    // The neighbours of each range in ASCII.
    QTest::newRow("slash, before 0") << '/' << -1;
    QTest::newRow("colon, after 9") << ':' << -1;
    QTest::newRow("at, before A") << '@' << -1;
    QTest::newRow("G") << 'G' << -1;
    QTest::newRow("backtick, before a") << '`' << -1;
    QTest::newRow("g") << 'g' << -1;
    QTest::newRow("x of 0x") << 'x' << -1;
    QTest::newRow("space") << ' ' << -1;
    QTest::newRow("NUL") << '\0' << -1;
    // Negative as a signed char: must not be taken for a small number.
    QTest::newRow("byte 0xB0") << char(0xB0) << -1;
    QTest::newRow("byte 0xFF") << char(0xFF) << -1;
}

void TestHexDigits::readsDigits()
{
    QFETCH(char, character);
    QFETCH(int, value);
    QCOMPARE(HexDigits::value(character), value);
}

void TestHexDigits::writesUpperCaseDigits_data()
{
    QTest::addColumn<unsigned>("bits");
    QTest::addColumn<char>("digit");

    QTest::newRow("0") << 0u << '0';
    QTest::newRow("9") << 9u << '9';
    QTest::newRow("10") << 10u << 'A';
    QTest::newRow("15") << 15u << 'F';
    // Only the low four bits count, as when writing a byte's halves.
    QTest::newRow("high half ignored") << 0xA7u << '7';
}

void TestHexDigits::writesUpperCaseDigits()
{
    QFETCH(unsigned, bits);
    QFETCH(char, digit);
    QCOMPARE(HexDigits::upper(bits), digit);
    QCOMPARE(HexDigits::value(digit), int(bits & 0xf));
}

QTEST_GUILESS_MAIN(TestHexDigits)
#include "tst_hexdigits.moc"
