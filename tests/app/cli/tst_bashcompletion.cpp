// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What bash offers after `ephemora`, from the completion file that is installed.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestBashCompletion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The replies for a command line whose last word is being completed.
    QStringList complete(const QStringList& words)
    {
        const QString script =
            u"source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _ephemora; "
            u"printf '%s\\n' \"${COMPREPLY[@]}\""_s;
        QProcess bash;
        bash.setWorkingDirectory(m_dir.path());
        bash.start(u"bash"_s, QStringList{u"-c"_s, script, u"bash"_s,
                                          QStringLiteral(EPHEMORA_FIXTURES_DIR) +
                                              u"/../../data/completions/ephemora"_s} +
                                  words);
        if (!bash.waitForFinished(10000) || bash.exitCode() != 0) {
            return {u"bash failed: "_s + QString::fromUtf8(bash.readAllStandardError())};
        }
        QStringList replies =
            QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        replies.sort();
        return replies;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir(u"work"_s));
        QFile file(m_dir.filePath(u"words.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void offers_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("replies");

        const QStringList files{u"words.txt"_s, u"work"_s};
        QTest::newRow("options") << QStringList{u"ephemora"_s, u"--re"_s}
                                 << QStringList{u"--recovery"_s, u"--remove"_s, u"--restore"_s,
                                                u"--resume"_s, u"--retime"_s};
        QTest::newRow("--json goes with a list")
            << QStringList{u"ephemora"_s, u"--list"_s, u"-"_s} << QStringList{u"--json"_s};
        QTest::newRow("--for goes with --add")
            << QStringList{u"ephemora"_s, u"--add"_s, u"a"_s, u"--f"_s} << QStringList{u"--for"_s};
        QTest::newRow("durations after --for")
            << QStringList{u"ephemora"_s, u"--add"_s, u"a"_s, u"--for"_s, u"1"_s}
            << QStringList{u"12h"_s, u"1d"_s, u"1h"_s, u"1w"_s};
        QTest::newRow("durations after --retime")
            << QStringList{u"ephemora"_s, u"--retime"_s, u"4"_s} << QStringList{u"45m"_s};
        QTest::newRow("paths after an action")
            << QStringList{u"ephemora"_s, u"--lock"_s, u"w"_s} << files;
        QTest::newRow("paths without an action") << QStringList{u"ephemora"_s, u"wor"_s} << files;
        QTest::newRow("no paths for --status")
            << QStringList{u"ephemora"_s, u"--status"_s, u""_s} << QStringList{};
        QTest::newRow("after --, a dash starts a name")
            << QStringList{u"ephemora"_s, u"--remove"_s, u"--"_s, u"--l"_s} << QStringList{};
    }

    void offers()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, replies);
        QCOMPARE(complete(words), replies);
    }
};

QTEST_GUILESS_MAIN(TestBashCompletion)
#include "tst_bashcompletion.moc"
