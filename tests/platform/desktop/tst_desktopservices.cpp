// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateBus.h"
#include "platform/desktop/QtDesktopServices.h"

#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// A file manager of our own on the private bus; it either answers ShowItems or keeps the caller
// waiting forever.
class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FakeFileManager(QDBusConnection connection, bool answers = true)
        : m_connection(std::move(connection))
        , m_answers(answers)
    {
    }

    bool start()
    {
        return m_connection.registerObject(QLatin1String(QtDesktopServices::fileManagerPath), this,
                                           QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(QLatin1String(QtDesktopServices::fileManagerService));
    }

    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
        if (!m_answers) {
            setDelayedReply(true);
            m_held.append(message());
        }
    }

private:
    QDBusConnection m_connection;
    bool m_answers;
    QList<QDBusMessage> m_held;
};

class TestDesktopServices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void revealAsksTheFileManager_data();
    void revealAsksTheFileManager();
    void revealWithoutFileManagerOpensTheParent_data();
    void revealWithoutFileManagerOpensTheParent();
    void revealOpensTheParentWhenTheFileManagerHangs();
    void revealOfANameNoUriCanHoldOpensTheParent();
    void openHandsTheFileToTheDefaultApplication_data();
    void openHandsTheFileToTheDefaultApplication();
    void copyTextLeavesPlainText();

private:
    std::unique_ptr<PrivateBus> m_bus;
    QList<QUrl> m_opened;
    std::unique_ptr<QtDesktopServices> m_services;
};

void TestDesktopServices::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isValid());
    m_opened.clear();
    m_services = std::make_unique<QtDesktopServices>(
        m_bus->connect(u"program"_s), [this](const QUrl& url) { m_opened.append(url); });
}

void TestDesktopServices::cleanup()
{
    m_services.reset();
    m_bus.reset();
}

void TestDesktopServices::revealAsksTheFileManager_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");

    QTest::newRow("file") << u"/home/u/report.pdf"_s << u"file:///home/u/report.pdf"_s;
    QTest::newRow("folder") << u"/home/u/Ephemora"_s << u"file:///home/u/Ephemora"_s;
    QTest::newRow("characters a URI cannot hold")
        << u"/tmp/a b#1?%.txt"_s << u"file:///tmp/a%20b%231%3F%25.txt"_s;
    QTest::newRow("non-ASCII") << u"/tmp/caf\u00e9"_s << u"file:///tmp/caf%C3%A9"_s;
    // Not "file://srv/x", which names the host srv.
    QTest::newRow("two leading slashes") << u"//srv/x"_s << u"file:////srv/x"_s;
}

void TestDesktopServices::revealAsksTheFileManager()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);

    FakeFileManager fileManager(m_bus->connect(u"file-manager"_s));
    QVERIFY(fileManager.start());

    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(path);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toString(), path);
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(fileManager.shown, QList<QStringList>{QStringList{uri}});
    QCOMPARE(fileManager.startupIds, QStringList{QString()});
    QVERIFY2(m_opened.isEmpty(), "a file manager that answered must not be doubled");
}

void TestDesktopServices::revealWithoutFileManagerOpensTheParent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");

    QTest::newRow("file") << u"/home/u/docs/x.txt"_s << u"/home/u/docs"_s;
    QTest::newRow("folder with trailing slash") << u"/home/u/docs/"_s << u"/home/u"_s;
    QTest::newRow("top level") << u"/srv"_s << u"/"_s;
}

void TestDesktopServices::revealWithoutFileManagerOpensTheParent()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);

    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(path);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(parent)});
}

void TestDesktopServices::revealOpensTheParentWhenTheFileManagerHangs()
{
    FakeFileManager fileManager(m_bus->connect(u"file-manager"_s), false);
    QVERIFY(fileManager.start());
    m_services->setRevealTimeout(200);

    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(u"/home/u/docs/x.txt"_s);
    QVERIFY(finished.wait(5000));
    QCOMPARE(fileManager.shown.size(), 1);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(u"/home/u/docs"_s)});
}

void TestDesktopServices::revealOfANameNoUriCanHoldOpensTheParent()
{
    FakeFileManager fileManager(m_bus->connect(u"file-manager"_s));
    QVERIFY(fileManager.start());

    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(u"/home/u/a\0b"_s);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(u"/home/u"_s)});
    QVERIFY(fileManager.shown.isEmpty());
}

void TestDesktopServices::openHandsTheFileToTheDefaultApplication_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("characters a URI escapes") << u"/tmp/a b#%?.txt"_s;
    QTest::newRow("non-ASCII") << u"/tmp/caf\u00e9 \U0001F600"_s;
    QTest::newRow("two leading slashes") << u"//srv/x"_s;
}

void TestDesktopServices::openHandsTheFileToTheDefaultApplication()
{
    QFETCH(QString, path);
    m_services->open(path);
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().isLocalFile());
    QCOMPARE(m_opened.first().host(), QString());
    QCOMPARE(m_opened.first().toLocalFile(), path);
}

void TestDesktopServices::copyTextLeavesPlainText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* rich = new QMimeData;
    rich->setHtml(u"<b>old</b>"_s);
    rich->setData(u"text/uri-list"_s, "file:///old"_ba);
    clipboard->setMimeData(rich);

    m_services->copyText(u"/home/u/docs"_s);
    const QMimeData* data = clipboard->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), u"/home/u/docs"_s);
    QVERIFY(!data->hasHtml());
    QVERIFY(!data->hasUrls());
}

QTEST_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
