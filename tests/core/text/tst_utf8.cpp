// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Utf8.h"

#include <QTest>

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    void validates_data();
    void validates();
};

void TestUtf8::validates_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("/home/u/a.txt") << true;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << true;
    QTest::newRow("two bytes, U+00E9") << QByteArray("caf\xc3\xa9") << true;
    QTest::newRow("three bytes, U+65E5") << QByteArray("\xe6\x97\xa5") << true;
    QTest::newRow("four bytes, U+1F600") << QByteArray("\xf0\x9f\x98\x80") << true;
    QTest::newRow("U+D7FF, before the surrogates") << QByteArray("\xed\x9f\xbf") << true;
    QTest::newRow("U+E000, after the surrogates") << QByteArray("\xee\x80\x80") << true;
    QTest::newRow("U+FFFF") << QByteArray("\xef\xbf\xbf") << true;
    QTest::newRow("U+10FFFF, the last") << QByteArray("\xf4\x8f\xbf\xbf") << true;

    QTest::newRow("overlong slash, two bytes") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong, C1 lead") << QByteArray("\xc1\xbf") << false;
    QTest::newRow("overlong slash, three bytes") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong U+07FF, three bytes") << QByteArray("\xe0\x9f\xbf") << false;
    QTest::newRow("overlong slash, four bytes") << QByteArray("\xf0\x80\x80\xaf") << false;
    QTest::newRow("overlong U+FFFF, four bytes") << QByteArray("\xf0\x8f\xbf\xbf") << false;
    QTest::newRow("surrogate U+D800") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("surrogate U+DFFF") << QByteArray("\xed\xbf\xbf") << false;
    QTest::newRow("surrogate pair written as two")
        << QByteArray("\xed\xa0\xbd\xed\xb8\x80") << false;
    QTest::newRow("U+110000, past the last") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("five-byte form") << QByteArray("\xf8\x88\x80\x80\x80") << false;
    QTest::newRow("six-byte form") << QByteArray("\xfc\x84\x80\x80\x80\x80") << false;
    QTest::newRow("FE") << QByteArray("\xfe") << false;
    QTest::newRow("FF") << QByteArray("\xff") << false;
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xe9") << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("truncated at the end") << QByteArray("\xe6\x97") << false;
    QTest::newRow("truncated before ASCII") << QByteArray("\xe6\x97"
                                                          "a")
                                            << false;
    QTest::newRow("four bytes, last not a continuation") << QByteArray("\xf0\x9f\x98"
                                                                       "a")
                                                         << false;
    // After a long ASCII run, where a fast check would be skipping ahead in blocks.
    const QByteArray ascii(70, 'a');
    QTest::newRow("long ASCII, then valid") << ascii + "\xc3\xa9" + ascii << true;
    QTest::newRow("long ASCII, then FF") << ascii + "\xff" + ascii << false;
    QTest::newRow("long ASCII, then a surrogate") << ascii + "\xed\xa0\x80" << false;
    QTest::newRow("long ASCII, then an overlong") << ascii + "\xc0\xaf" + ascii << false;
}

void TestUtf8::validates()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(Utf8::isValid(bytes), valid);
}

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
