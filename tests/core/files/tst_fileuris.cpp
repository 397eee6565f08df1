// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/FileUris.h"
#include "core/text/Utf8.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The one reading of file URIs that the clipboard, the drop zone, the command line and the
// D-Bus Open call share, and the one writing of them.
class TestFileUris : public QObject {
    Q_OBJECT

private slots:
    void readsLocalPaths_data();
    void readsLocalPaths();
    void readsUriLists_data();
    void readsUriLists();
    void writesUris_data();
    void writesUris();
};

void TestFileUris::readsLocalPaths_data()
{
    QTest::addColumn<QByteArray>("uri");
    QTest::addColumn<QString>("expected"); // null: refused

    // What file managers copy and drag, desktops pass to Open and launchers put on the command
    // line.
    QTest::newRow("plain") << "file:///a/b"_ba << u"/a/b"_s;
    QTest::newRow("percent-escaped") << "file:///tmp/a%20b%25.txt"_ba << u"/tmp/a b%.txt"_s;
    QTest::newRow("escaped UTF-8")
        << "file:///tmp/caf%C3%A9/%E6%97%A5"_ba << u"/tmp/caf\u00e9/\u65e5"_s;
    QTest::newRow("lower-case escapes") << "file:///caf%c3%a9"_ba << u"/caf\u00e9"_s;
    QTest::newRow("escaped hash and question mark") << "file:///a%23b%3Fc"_ba << u"/a#b?c"_s;
    QTest::newRow("escaped line feed") << "file:///a%0Ab"_ba << u"/a\nb"_s;
    QTest::newRow("localhost") << "file://localhost/a/b"_ba << u"/a/b"_s;
    QTest::newRow("localhost in capitals") << "file://LocalHost/a"_ba << u"/a"_s;
    QTest::newRow("scheme in capitals") << "FILE:///a"_ba << u"/a"_s;
    QTest::newRow("short form without authority") << "file:/a/b"_ba << u"/a/b"_s;
    QTest::newRow("trailing slash of a folder is kept") << "file:///a/docs/"_ba << u"/a/docs/"_s;
    QTest::newRow("root") << "file:///"_ba << u"/"_s;
    // A path that itself starts with two slashes, as written by fromLocalPath.
    QTest::newRow("path starting with two slashes") << "file:////a/b"_ba << u"//a/b"_s;
    // Typed by hand on a command line, or sent unescaped by a sloppy program.
    QTest::newRow("raw space") << "file:///tmp/a b"_ba << u"/tmp/a b"_s;
    QTest::newRow("raw UTF-8") << "file:///caf\xc3\xa9"_ba << u"/caf\u00e9"_s;

    // Not a file of this machine.
    QTest::newRow("another host") << "file://server/a"_ba << QString();
    QTest::newRow("localhost with a port") << "file://localhost:80/a"_ba << QString();
    QTest::newRow("localhost with a user") << "file://me@localhost/a"_ba << QString();
    QTest::newRow("escaped localhost") << "file://local%68ost/a"_ba << QString();
    QTest::newRow("http") << "http:///a"_ba << QString();
    QTest::newRow("https") << "https://example.org/x"_ba << QString();
    QTest::newRow("sftp") << "sftp://host/x"_ba << QString();
    QTest::newRow("trash") << "trash:///x"_ba << QString();
    QTest::newRow("a scheme that starts like file") << "files:///a"_ba << QString();
    QTest::newRow("bare path") << "/a/b"_ba << QString();
    QTest::newRow("empty") << QByteArray() << QString();

    // Not a path.
    QTest::newRow("relative") << "file:a"_ba << QString();
    QTest::newRow("relative with a dot") << "file:./a"_ba << QString();
    QTest::newRow("scheme only") << "file:"_ba << QString();
    QTest::newRow("empty authority, no path") << "file://"_ba << QString();
    QTest::newRow("localhost, no path") << "file://localhost"_ba << QString();

    // Something other than the plain path.
    QTest::newRow("query") << "file:///a?b"_ba << QString();
    QTest::newRow("fragment") << "file:///a#b"_ba << QString();
    QTest::newRow("empty fragment") << "file:///a#"_ba << QString();
    QTest::newRow("escaped slash") << "file:///a%2Fb"_ba << QString();
    QTest::newRow("escaped slash, lower case") << "file:///a%2fb"_ba << QString();

    // Broken escapes.
    QTest::newRow("percent at the end") << "file:///a%"_ba << QString();
    QTest::newRow("one digit at the end") << "file:///a%2"_ba << QString();
    QTest::newRow("not hex") << "file:///a%zz"_ba << QString();
    QTest::newRow("second not hex") << "file:///a%2g"_ba << QString();

    // No file can have this name.
    QTest::newRow("escaped NUL") << "file:///a%00b"_ba << QString();
    QTest::newRow("raw NUL") << QByteArray("file:///a\0b", 11) << QString();
    QTest::newRow("escaped byte that is not UTF-8") << "file:///tmp/bad%FF"_ba << QString();
    QTest::newRow("raw byte that is not UTF-8") << "file:///a\xff"_ba << QString();
    QTest::newRow("escaped Latin-1") << "file:///caf%E9"_ba << QString();
    QTest::newRow("overlong slash") << "file:///%C0%AF"_ba << QString();
    QTest::newRow("escaped surrogate") << "file:///%ED%A0%80"_ba << QString();
}

void TestFileUris::readsLocalPaths()
{
    QFETCH(QByteArray, uri);
    QFETCH(QString, expected);

    const std::optional<QString> path = FileUris::localPath(uri);
    if (expected.isNull()) {
        QVERIFY2(!path, qPrintable(path.value_or(QString())));
    } else {
        QCOMPARE(path.value_or(u"(refused)"_s), expected);
    }
    // The D-Bus call and the command line give text: the same URI as text reads the same.
    if (Utf8::isValid(uri)) {
        QCOMPARE(FileUris::localPath(QString::fromUtf8(uri)), path);
    }
}

void TestFileUris::readsUriLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one URI, no line break") << "file:///a"_ba << QStringList{u"/a"_s};
    QTest::newRow("CR LF and a comment")
        << "# from a drag\r\nfile:///a/b.pdf\r\nfile:///a/c.pdf\r\n"_ba
        << QStringList{u"/a/b.pdf"_s, u"/a/c.pdf"_s};
    QTest::newRow("empty lines and spaces around")
        << "\n  file:///a \n\n\tfile:///b\n"_ba << QStringList{u"/a"_s, u"/b"_s};
    QTest::newRow("refused ones left out, the order kept")
        << "https://example.org/x\nfile:///a\nfile://server/b\nfile:///c%2Fd\nfile:///e\n"_ba
        << QStringList{u"/a"_s, u"/e"_s};
    QTest::newRow("a comment is not a URI") << "#file:///a\n"_ba << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestFileUris::readsUriLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, expected);
    QCOMPARE(FileUris::localPathsFromUriList(list), expected);
}

void TestFileUris::writesUris_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("uri"); // empty: no URI

    QTest::newRow("plain") << u"/home/u/report.pdf"_s << "file:///home/u/report.pdf"_ba;
    QTest::newRow("root") << u"/"_s << "file:///"_ba;
    QTest::newRow("characters a URI cannot hold")
        << u"/tmp/a b#1?%.txt"_s << "file:///tmp/a%20b%231%3F%25.txt"_ba;
    QTest::newRow("non-ASCII") << u"/tmp/caf\u00e9"_s << "file:///tmp/caf%C3%A9"_ba;
    QTest::newRow("unreserved characters stay") << u"/a-b_c.d~e/F9"_s << "file:///a-b_c.d~e/F9"_ba;
    QTest::newRow("delimiters are escaped")
        << u"/a:b/c!$&'()*+,;=@"_s << "file:///a%3Ab/c%21%24%26%27%28%29%2A%2B%2C%3B%3D%40"_ba;
    QTest::newRow("line feed") << u"/a\nb"_s << "file:///a%0Ab"_ba;
    // Not "file://a/b", which would name the host a.
    QTest::newRow("two leading slashes") << u"//a/b"_s << "file:////a/b"_ba;
    QTest::newRow("relative") << u"a/b"_s << QByteArray();
    QTest::newRow("NUL") << u"/a\0b"_s << QByteArray();
    QTest::newRow("lone surrogate") << u"/a"_s + QChar(char16_t(0xd800)) << QByteArray();
}

void TestFileUris::writesUris()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, uri);

    QCOMPARE(FileUris::fromLocalPath(path), uri);
    if (!uri.isEmpty()) {
        QCOMPARE(FileUris::localPath(uri), std::optional<QString>(path));
    }
}

QTEST_GUILESS_MAIN(TestFileUris)
#include "tst_fileuris.moc"
