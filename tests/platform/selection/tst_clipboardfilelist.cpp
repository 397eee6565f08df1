// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection/ClipboardFileList.h"

#include <QMimeData>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestClipboardFileList : public QObject {
    Q_OBJECT
private slots:
    void readsEachFormat_data();
    void readsEachFormat();
    void prefersTheCopiedFilesFormat();
    void trailingNulsEndEveryForm();
};

void TestClipboardFileList::readsEachFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QString gnome = QLatin1String(ClipboardFileList::gnomeCopiedFiles);
    const QString mate = QLatin1String(ClipboardFileList::mateCopiedFiles);
    const QString uris = QLatin1String(ClipboardFileList::uriList);
    const QString text = QLatin1String(ClipboardFileList::plainText);

    QTest::newRow("gnome copy") << gnome << "copy\nfile:///home/u/a.txt\nfile:///home/u/docs"_ba
                                << QStringList{u"/home/u/a.txt"_s, u"/home/u/docs"_s};
    QTest::newRow("gnome cut counts as well")
        << gnome << "cut\nfile:///home/u/a.txt"_ba << QStringList{u"/home/u/a.txt"_s};
    QTest::newRow("gnome with a trailing line feed")
        << gnome << "copy\nfile:///a\n"_ba << QStringList{u"/a"_s};
    QTest::newRow("gnome without the operation line is no file list")
        << gnome << "file:///home/u/a.txt"_ba << QStringList{};
    QTest::newRow("gnome with an unknown operation")
        << gnome << "link\nfile:///a"_ba << QStringList{};
    QTest::newRow("mate copy") << mate << "copy\nfile:///srv/x"_ba << QStringList{u"/srv/x"_s};
    QTest::newRow("uri list with CRLF and a comment")
        << uris << "# from a drag\r\nfile:///a/b.pdf\r\nfile:///a/c.pdf\r\n"_ba
        << QStringList{u"/a/b.pdf"_s, u"/a/c.pdf"_s};
    QTest::newRow("uri list: other schemes are skipped")
        << uris << "https://example.org/x\nfile:///a\nsftp://host/b\ntrash:///c\n"_ba
        << QStringList{u"/a"_s};
    QTest::newRow("uri list of web links only")
        << uris << "https://example.org/x"_ba << QStringList{};
    QTest::newRow("percent-encoded and non-ASCII names")
        << uris << "file:///tmp/a%20b%25.txt\nfile:///tmp/caf%C3%A9\nfile:///tmp/%E6%97%A5"_ba
        << QStringList{u"/tmp/a b%.txt"_s, u"/tmp/caf\u00e9"_s, u"/tmp/\u65e5"_s};
    QTest::newRow("a name that is not valid UTF-8 is refused, the others kept")
        << uris << "file:///tmp/bad%FF\nfile:///tmp/good"_ba << QStringList{u"/tmp/good"_s};
    QTest::newRow("nautilus text form")
        << text << "x-special/nautilus-clipboard\ncopy\nfile:///home/u/a%20b\n"_ba
        << QStringList{u"/home/u/a b"_s};
    QTest::newRow("nautilus text form, cut")
        << text << "x-special/nautilus-clipboard\ncut\nfile:///x\nfile:///y"_ba
        << QStringList{u"/x"_s, u"/y"_s};
    QTest::newRow("plain text that merely names a file is no file list")
        << text << "file:///etc/passwd"_ba << QStringList{};
    QTest::newRow("ordinary plain text") << text << "copy\nfile:///a"_ba << QStringList{};
    // PCManFM writes the C string with its terminating NUL.
    QTest::newRow("gnome list ending in a NUL keeps its last file")
        << gnome << "copy\nfile:///a\nfile:///b\nfile:///c\0"_ba
        << QStringList{u"/a"_s, u"/b"_s, u"/c"_s};
    QTest::newRow("a NUL inside a name still refuses that name")
        << gnome << "copy\nfile:///a\0b\nfile:///c"_ba << QStringList{u"/c"_s};
    QTest::newRow("empty gnome list") << gnome << "copy\n"_ba << QStringList{};
    QTest::newRow("empty content") << uris << QByteArray() << QStringList{};
}

void TestClipboardFileList::readsEachFormat()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QMimeData data;
    data.setData(format, content);
    QCOMPARE(ClipboardFileList::paths(data), expected);
}

void TestClipboardFileList::prefersTheCopiedFilesFormat()
{
    // Dolphin and Nautilus offer several forms; the one that says copy or cut comes first, and
    // a form that holds no local file does not hide the next one.
    QMimeData both;
    both.setData(QLatin1String(ClipboardFileList::uriList), "file:///from-uri-list"_ba);
    both.setData(QLatin1String(ClipboardFileList::gnomeCopiedFiles), "copy\nfile:///from-gnome"_ba);
    both.setText(u"/some/text"_s);
    QCOMPARE(ClipboardFileList::paths(both), QStringList{u"/from-gnome"_s});

    QMimeData remote;
    remote.setData(QLatin1String(ClipboardFileList::gnomeCopiedFiles), "copy\nsftp://h/x"_ba);
    remote.setData(QLatin1String(ClipboardFileList::uriList), "file:///local"_ba);
    QCOMPARE(ClipboardFileList::paths(remote), QStringList{u"/local"_s});

    QMimeData nothing;
    QVERIFY(ClipboardFileList::paths(nothing).isEmpty());
    nothing.setText(u"hello"_s);
    QVERIFY(ClipboardFileList::paths(nothing).isEmpty());
}

void TestClipboardFileList::trailingNulsEndEveryForm()
{
    // Read from the clipboard as they are; QMimeData::setData would rewrite a URI list.
    QCOMPARE(ClipboardFileList::pathsFromUriList("file:///a\r\nfile:///b\0\0"_ba),
             (QStringList{u"/a"_s, u"/b"_s}));
    QCOMPARE(ClipboardFileList::pathsFromNautilusText(
                 "x-special/nautilus-clipboard\ncopy\nfile:///a\0"_ba),
             QStringList{u"/a"_s});
    QCOMPARE(ClipboardFileList::pathsFromCopiedFiles("cut\nfile:///a\0"_ba), QStringList{u"/a"_s});
}

QTEST_GUILESS_MAIN(TestClipboardFileList)
#include "tst_clipboardfilelist.moc"
