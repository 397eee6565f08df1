// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "platform/process/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using CommandLine::Refusal;

Q_DECLARE_METATYPE(CommandLine::Refusal)

// `ephemora PATH...`: which paths go to the store, and what the user is told about the rest.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(at(u"here.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
        QVERIFY(::symlink("here.txt", QFile::encodeName(at(u"link"_s)).constData()) == 0);
        QVERIFY(::symlink("gone.txt", QFile::encodeName(at(u"dangling"_s)).constData()) == 0);
    }

    void splitsWhatCanBeAdded()
    {
        const CommandLine::Request request = CommandLine::read(
            {u"here.txt"_s, u"missing.txt"_s, u"https://example.org/x"_s, u"folder/"_s, u"link"_s,
             u"dangling"_s, u"file:///no/such/thing"_s, QString(), u"file://host/x"_s},
            m_dir.path());
        // In the order given; a link to a file is the link.
        QCOMPARE(request.paths, (QStringList{at(u"here.txt"_s), at(u"folder"_s), at(u"link"_s)}));
        QCOMPARE(request.refused.size(), 5);
        const QList<std::pair<QString, Refusal>> refused{
            {u"missing.txt"_s, Refusal::Missing},
            {u"https://example.org/x"_s, Refusal::NotLocal},
            {u"dangling"_s, Refusal::LinkToNone},
            {u"file:///no/such/thing"_s, Refusal::Missing},
            {u"file://host/x"_s, Refusal::NotLocal}};
        for (qsizetype i = 0; i < refused.size(); ++i) {
            QCOMPARE(request.refused.at(i).argument, refused.at(i).first);
            QCOMPARE(request.refused.at(i).reason, refused.at(i).second);
        }
    }

    void linesSayWhatAndWhy_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<Refusal>("reason");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << false << Refusal::Missing
                                 << u"ephemora: \u201c/no/such\u201d was not added: no such file "
                                    u"or folder"_s;
        QTest::newRow("not local")
            << false << Refusal::NotLocal
            << u"ephemora: \u201c/no/such\u201d was not added: it is not a local file"_s;
        QTest::newRow("link to nothing")
            << false << Refusal::LinkToNone
            << u"ephemora: \u201c/no/such\u201d was not added: it is a link to nothing"_s;
        QTest::newRow("missing, italian")
            << true << Refusal::Missing
            << u"ephemora: \u00ab/no/such\u00bb non \u00e8 stato aggiunto: file o cartella "
               u"inesistente"_s;
    }
    void linesSayWhatAndWhy()
    {
        QFETCH(bool, italian);
        QFETCH(Refusal, reason);
        QFETCH(QString, line);
        LanguageScope language(italian);
        QCOMPARE(CommandLine::refusalLine({u"/no/such"_s, reason}), line);
    }

    // The options for scripts: the store looks at the disk, the command line only makes paths.
    void readsPathsForScripts()
    {
        const CommandLine::Request request = CommandLine::readPaths(
            {u"missing.txt"_s, u"dangling"_s, QString(), u"https://example.org/x"_s,
             u"file:///tmp/a%20b"_s, u"bad\uFFFD"_s, u"/abs/../b/"_s},
            m_dir.path(), {u"bad\uFFFD"_s});
        QCOMPARE(request.paths,
                 (QStringList{at(u"missing.txt"_s), at(u"dangling"_s), u"/tmp/a b"_s, u"/b"_s}));
        QCOMPARE(request.refused.size(), 3);
        QCOMPARE(request.refused.at(0).reason, Refusal::Empty);
        QCOMPARE(request.refused.at(1).reason, Refusal::NotLocal);
        QCOMPARE(request.refused.at(2).reason, Refusal::NotUtf8);

        LanguageScope language(false);
        QCOMPARE(CommandLine::unusableLine(request.refused.at(0)),
                 u"ephemora: an empty argument is not a path"_s);
        QCOMPARE(CommandLine::unusableLine(request.refused.at(1)),
                 u"ephemora: \u201chttps://example.org/x\u201d is not a local file"_s);
        QCOMPARE(CommandLine::unusableLine(request.refused.at(2)),
                 u"ephemora: \u201cbad\uFFFD\u201d is not valid UTF-8"_s);
    }

    void ownDataHasItsLine()
    {
        LanguageScope language(false);
        QCOMPARE(CommandLine::ownDataLine(u"/home/me/.local/share/Ephemora"_s),
                 u"ephemora: \u201c/home/me/.local/share/Ephemora\u201d was not added: it is "
                 u"Ephemora's own data"_s);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
