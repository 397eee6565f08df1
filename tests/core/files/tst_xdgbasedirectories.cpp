// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/XdgBaseDirectories.h"

#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestXdgBaseDirectories : public QObject {
    Q_OBJECT

private slots:
    void readsEachVariable_data();
    void readsEachVariable();
};

void TestXdgBaseDirectories::readsEachVariable_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value"); // null: not set
    QTest::addColumn<QStringList>("expected");

    const QString data = u"XDG_DATA_HOME"_s;
    const QString config = u"XDG_CONFIG_HOME"_s;
    const QString dirs = u"XDG_DATA_DIRS"_s;
    const QStringList dataDefault{u"/home/u/.local/share"_s};
    const QStringList configDefault{u"/home/u/.config"_s};
    const QStringList dirsDefault{u"/usr/local/share"_s, u"/usr/share"_s};

    for (const auto& [variable, fallback] :
         {std::pair{data, dataDefault}, std::pair{config, configDefault}}) {
        const QString name = variable + u": "_s;
        QTest::newRow(qPrintable(name + u"unset"_s)) << variable << QString() << fallback;
        QTest::newRow(qPrintable(name + u"empty"_s)) << variable << u""_s << fallback;
        QTest::newRow(qPrintable(name + u"relative"_s)) << variable << u"dot/files"_s << fallback;
        // The shell expands a tilde; here it is just a relative name.
        QTest::newRow(qPrintable(name + u"tilde"_s)) << variable << u"~/x"_s << fallback;
        QTest::newRow(qPrintable(name + u"absolute"_s))
            << variable << u"/srv/u/x"_s << QStringList{u"/srv/u/x"_s};
        QTest::newRow(qPrintable(name + u"cleaned"_s))
            << variable << u"/srv//u/./x/"_s << QStringList{u"/srv/u/x"_s};
    }

    QTest::newRow("XDG_DATA_DIRS: unset") << dirs << QString() << dirsDefault;
    QTest::newRow("XDG_DATA_DIRS: empty") << dirs << u""_s << dirsDefault;
    QTest::newRow("XDG_DATA_DIRS: only separators") << dirs << u"::"_s << dirsDefault;
    QTest::newRow("XDG_DATA_DIRS: only relative entries") << dirs << u"a:b/c"_s << dirsDefault;
    QTest::newRow("XDG_DATA_DIRS: in order")
        << dirs << u"/opt/share:/usr/share/"_s << QStringList{u"/opt/share"_s, u"/usr/share"_s};
    QTest::newRow("XDG_DATA_DIRS: empty and relative entries skipped")
        << dirs << u"/a::rel:/b:"_s << QStringList{u"/a"_s, u"/b"_s};
}

void TestXdgBaseDirectories::readsEachVariable()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);

    QProcessEnvironment environment;
    if (!value.isNull()) {
        environment.insert(variable, value);
    }
    const XdgBaseDirectories folders =
        XdgBaseDirectories::fromEnvironment(environment, u"/home/u"_s);
    if (variable == u"XDG_DATA_HOME"_s) {
        QCOMPARE(QStringList{folders.dataHome}, expected);
    } else if (variable == u"XDG_CONFIG_HOME"_s) {
        QCOMPARE(QStringList{folders.configHome}, expected);
    } else {
        QCOMPARE(folders.dataDirs, expected);
    }
}

QTEST_GUILESS_MAIN(TestXdgBaseDirectories)
#include "tst_xdgbasedirectories.moc"
