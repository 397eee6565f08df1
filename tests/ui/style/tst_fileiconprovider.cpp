// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/FileIconProvider.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestFileIconProvider : public QObject {
    Q_OBJECT

private slots:
    void cacheKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("lower-cased") << u"/a/Report.PDF"_s << u"pdf"_s;
        QTest::newRow("last extension") << u"/a/backup.tar.gz"_s << u"gz"_s;
        QTest::newRow("none") << u"/a/Makefile"_s << u"_blank"_s;
        QTest::newRow("folder") << u"/a/docs/"_s << u"_blank"_s;
        QTest::newRow("dot file") << u"/a/.profile"_s << u"_blank"_s;
        QTest::newRow("trailing dot") << u"/a/notes."_s << u"_blank"_s;
        QTest::newRow("dot in a folder name") << u"/a.b/notes"_s << u"_blank"_s;
    }
    void cacheKey()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QCOMPARE(FileIconProvider::cacheKey(path), key);
    }

    void sharesOneIconPerKey()
    {
        QTemporaryDir dir;
        FileIconProvider provider;
        const QPixmap upper = provider.icon(dir.path() + u"/a.PDF"_s);
        const QPixmap lower = provider.icon(dir.path() + u"/b.pdf"_s);
        QCOMPARE(upper.cacheKey(), lower.cacheKey());
        const QPixmap folder = provider.icon(dir.path());
        const QPixmap plain = provider.icon(dir.path() + u"/README"_s);
        QCOMPARE(folder.cacheKey(), plain.cacheKey());
        QCOMPARE(provider.cacheSize(), 2);
    }

    void isAlways24Square()
    {
        FileIconProvider provider;
        for (const QString& path : {u"/x/a.png"_s, u"/x/b.unknownthing"_s, u"/x/c"_s}) {
            const QPixmap icon = provider.icon(path);
            QVERIFY(!icon.isNull());
            QCOMPARE(icon.deviceIndependentSize(), QSizeF(24, 24));
        }
    }
};

QTEST_MAIN(TestFileIconProvider)
#include "tst_fileiconprovider.moc"
