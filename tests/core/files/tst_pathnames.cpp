// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileSystem.h"
#include "core/files/NumberedNames.h"
#include "core/files/PathNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPathNames : public QObject {
    Q_OBJECT

private slots:
    void splitsComponents_data();
    void splitsComponents();
    void splitsExtensions_data();
    void splitsExtensions();
    void standardizes_data();
    void standardizes();
    void numbersFreeNames_data();
    void numbersFreeNames();
};

void TestPathNames::splitsComponents_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("parent");

    QTest::newRow("file") << u"/a/b.txt"_s << u"b.txt"_s << u"/a"_s;
    QTest::newRow("in the root") << u"/b"_s << u"b"_s << u"/"_s;
    QTest::newRow("root") << u"/"_s << u"/"_s << u"/"_s;
    QTest::newRow("trailing separator") << u"/a/b/"_s << u"b"_s << u"/a"_s;
    QTest::newRow("repeated separators") << u"/a//b"_s << u"b"_s << u"/a"_s;
    QTest::newRow("bare name") << u"b.txt"_s << u"b.txt"_s << QString();
    QTest::newRow("non-ASCII") << u"/tmp/Über/Straße.pdf"_s << u"Straße.pdf"_s << u"/tmp/Über"_s;
}

void TestPathNames::splitsComponents()
{
    QFETCH(QString, path);
    QFETCH(QString, last);
    QFETCH(QString, parent);
    QCOMPARE(PathNames::lastComponent(path), last);
    QCOMPARE(PathNames::parentPath(path), parent);
}

void TestPathNames::splitsExtensions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("base");

    QTest::newRow("plain") << u"report.pdf"_s << u"pdf"_s << u"report"_s;
    QTest::newRow("case kept") << u"REPORT.PDF"_s << u"PDF"_s << u"REPORT"_s;
    QTest::newRow("only the last") << u"backup.tar.gz"_s << u"gz"_s << u"backup.tar"_s;
    QTest::newRow("none") << u"README"_s << QString() << u"README"_s;
    QTest::newRow("leading dot only") << u".profile"_s << QString() << u".profile"_s;
    QTest::newRow("leading dot and another") << u".config.bak"_s << u"bak"_s << u".config"_s;
    QTest::newRow("trailing dot") << u"notes."_s << QString() << u"notes."_s;
    QTest::newRow("of the last component") << u"/a.d/README"_s << QString() << u"README"_s;
    QTest::newRow("path") << u"/home/me/photo.JPG"_s << u"JPG"_s << u"photo"_s;
}

void TestPathNames::splitsExtensions()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, base);
    QCOMPARE(PathNames::extension(name).toString(), extension);
    QCOMPARE(PathNames::baseName(name).toString(), base);
}

void TestPathNames::standardizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // "~" stands for the current folder

    QTest::newRow("clean") << u"/a/b"_s << u"/a/b"_s;
    QTest::newRow("trailing separator") << u"/a/b/"_s << u"/a/b"_s;
    QTest::newRow("dot") << u"/a/./b"_s << u"/a/b"_s;
    QTest::newRow("dot-dot") << u"/a/x/../b"_s << u"/a/b"_s;
    QTest::newRow("dot-dot above the root") << u"/../a"_s << u"/a"_s;
    QTest::newRow("repeated separators") << u"//a///b"_s << u"/a/b"_s;
    QTest::newRow("root") << u"/"_s << u"/"_s;
    QTest::newRow("dots in names") << u"/a/...b/..c."_s << u"/a/...b/..c."_s;
    QTest::newRow("hidden names") << u"/.a/.b/..c"_s << u"/.a/.b/..c"_s;
    QTest::newRow("dot-dot at the end") << u"/a/b/.."_s << u"/a"_s;
    QTest::newRow("dot at the end") << u"/a/."_s << u"/a"_s;
    QTest::newRow("relative") << u"x/./y"_s << u"~/x/y"_s;
    QTest::newRow("relative going up") << u"../up"_s << u"~/../up"_s;
}

void TestPathNames::standardizes()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    if (expected.startsWith(u'~')) {
        expected = QDir::cleanPath(QDir::currentPath() + expected.sliced(1));
    }
    const QString result = PathNames::standardized(path);
    QDir::setCurrent(previous);
    QCOMPARE(result, expected);
}

void TestPathNames::numbersFreeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qsizetype>("reserved");
    QTest::addColumn<QString>("expected");

    const QString long254 = QString(250, u'a') + u".pdf"_s;
    const QString longBase = QString(249, u'a'); // 249 + "-1.pdf" is 255
    QTest::newRow("the name itself")
        << u"report.pdf"_s << qint64(0) << qsizetype(0) << u"report.pdf"_s;
    QTest::newRow("first number") << u"report.pdf"_s << qint64(1) << qsizetype(0)
                                  << u"report-1.pdf"_s;
    QTest::newRow("no extension") << u"Photos"_s << qint64(2) << qsizetype(0) << u"Photos-2"_s;
    QTest::newRow("two extensions")
        << u"backup.tar.gz"_s << qint64(1) << qsizetype(0) << u"backup.tar-1.gz"_s;
    QTest::newRow("hidden file") << u".profile"_s << qint64(1) << qsizetype(0) << u".profile-1"_s;
    QTest::newRow("just fits") << longBase + u".pdf"_s << qint64(0) << qsizetype(0)
                               << longBase + u".pdf"_s;
    QTest::newRow("the number takes the base's end")
        << long254 << qint64(1) << qsizetype(0) << QString(249, u'a') + u"-1.pdf"_s;
    QTest::newRow("room for a suffix the caller adds")
        << long254 << qint64(0) << qsizetype(10) << QString(241, u'a') + u".pdf"_s;
    // Two-byte characters are cut whole: 125 of them would be 250 bytes.
    QTest::newRow("never half a character") << QString(125, u'é') + u".txt"_s << qint64(1)
                                            << qsizetype(0) << QString(124, u'é') + u"-1.txt"_s;
    // 63 of these take 252 bytes; with "-1.txt" only 62 fit.
    const QString grin = u"\U0001F600"_s;
    QTest::newRow("four-byte characters stay whole")
        << grin.repeated(63) + u".txt"_s << qint64(1) << qsizetype(0)
        << grin.repeated(62) + u"-1.txt"_s;
    QTest::newRow("an extension too long to keep")
        << u"a."_s + QString(253, u'x') << qint64(1) << qsizetype(0)
        << (u"a."_s + QString(253, u'x')).first(253) + u"-1"_s;
}

void TestPathNames::numbersFreeNames()
{
    QFETCH(QString, name);
    QFETCH(qint64, number);
    QFETCH(qsizetype, reserved);
    QFETCH(QString, expected);

    const QString numbered = NumberedNames::candidate(name, number, reserved);
    QCOMPARE(numbered, expected);
    QVERIFY(numbered.toUtf8().size() + reserved <= NumberedNames::maxNameBytes);
    // Whole characters only: a cut surrogate pair would have no UTF-8 form.
    QVERIFY(FileSystem::nativePath(u'/' + numbered).has_value());
}

QTEST_GUILESS_MAIN(TestPathNames)
#include "tst_pathnames.moc"
