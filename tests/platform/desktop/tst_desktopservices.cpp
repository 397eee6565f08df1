// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateBus.h"
#include "platform/desktop/QtDesktopServices.h"

#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Relative path under the fake XDG folders, and the file's text.
using Files = QMap<QString, QString>;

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
    void revealWithoutRunningFileManagerStartsTheDefault_data();
    void revealWithoutRunningFileManagerStartsTheDefault();
    void revealOpensTheParentWhenTheDefaultCannotStart();
    void openHandsTheFileToTheDefaultApplication_data();
    void openHandsTheFileToTheDefaultApplication();
    void copyTextLeavesPlainText();

private:
    // Files under the fake XDG folders: "config/..." (XDG_CONFIG_HOME), "etc/..."
    // (XDG_CONFIG_DIRS), "data/..." (XDG_DATA_HOME) and "share/..." (XDG_DATA_DIRS).
    void writeFiles(const Files& files);

    std::unique_ptr<PrivateBus> m_bus;
    QList<QUrl> m_opened;
    QList<QStringList> m_launched;
    bool m_launchWorks = true;
    std::unique_ptr<QTemporaryDir> m_xdg;
    std::unique_ptr<QtDesktopServices> m_services;
};

void TestDesktopServices::writeFiles(const Files& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = m_xdg->filePath(file.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.value().toUtf8());
    }
}

void TestDesktopServices::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isValid());
    m_opened.clear();
    m_launched.clear();
    m_launchWorks = true;
    // No file manager installed unless a test writes one.
    m_xdg = std::make_unique<QTemporaryDir>();
    QVERIFY(m_xdg->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg->filePath(u"config"_s)));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_xdg->filePath(u"etc"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_xdg->filePath(u"data"_s)));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_xdg->filePath(u"share"_s)));
    qunsetenv("XDG_CURRENT_DESKTOP");
    m_services = std::make_unique<QtDesktopServices>(
        m_bus->connect(u"program"_s), [this](const QUrl& url) { m_opened.append(url); });
    m_services->setLauncher([this](const QString& program, const QStringList& arguments) {
        m_launched.append(QStringList{program} + arguments);
        return m_launchWorks;
    });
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

namespace {

QString entry(const QString& exec)
{
    return u"[Desktop Entry]\nType=Application\nName=Files\nExec="_s + exec +
           u"\nMimeType=inode/directory;\n"_s;
}

} // namespace

void TestDesktopServices::revealWithoutRunningFileManagerStartsTheDefault_data()
{
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("launched"); // PATH and PARENT stand for the item's

    const QString thunar = entry(u"thunar %U"_s);
    const QString nautilus = entry(u"nautilus --new-window %U"_s);
    const QString pcmanfm = entry(u"pcmanfm %U"_s);
    const QString caja = entry(u"/usr/bin/caja --no-desktop --browser %U"_s);
    const Files installed{
        {u"share/applications/thunar.desktop"_s, thunar},
        {u"share/applications/org.gnome.Nautilus.desktop"_s, nautilus},
        {u"share/applications/pcmanfm.desktop"_s, pcmanfm},
        {u"share/applications/caja-folder-handler.desktop"_s, caja},
        // What D-Bus activation would have picked.
        {u"share/applications/mimeinfo.cache"_s,
         u"[MIME Cache]\ninode/directory=org.gnome.Nautilus.desktop;caja-folder-handler.desktop;"
         u"pcmanfm.desktop;thunar.desktop;\n"_s},
    };
    const auto with = [&installed](const Files& more) {
        Files files = installed;
        files.insert(more);
        return files;
    };

    QTest::newRow("the user's default")
        << QString()
        << with({{u"config/mimeapps.list"_s,
                  u"[Default Applications]\ninode/directory=thunar.desktop\n"_s}})
        << QStringList{u"thunar"_s, u"PATH"_s};
    QTest::newRow("the desktop's own list before the common one")
        << u"LXQt"_s
        << with({{u"config/mimeapps.list"_s,
                  u"[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop\n"_s},
                 {u"config/lxqt-mimeapps.list"_s,
                  u"[Default Applications]\ninode/directory=pcmanfm.desktop\n"_s}})
        << QStringList{u"pcmanfm"_s, u"PARENT"_s};
    QTest::newRow("a default that is not installed is passed over")
        << QString()
        << with(
               {{u"etc/mimeapps.list"_s,
                 u"[Default Applications]\ninode/directory=gone.desktop;caja-folder-handler.desktop\n"_s}})
        << QStringList{u"/usr/bin/caja"_s, u"--no-desktop"_s, u"--select"_s, u"PATH"_s};
    QTest::newRow("an association the user removed is passed over")
        << QString()
        << with({{u"config/mimeapps.list"_s, u"[Removed Associations]\n"
                                             u"inode/directory=org.gnome.Nautilus.desktop;\n"_s}})
        << QStringList{u"/usr/bin/caja"_s, u"--no-desktop"_s, u"--select"_s, u"PATH"_s};
    QTest::newRow("no cache written: the entries that take folders")
        << QString()
        << Files{{u"share/applications/org.gnome.Nautilus.desktop"_s, nautilus},
                 {u"share/applications/viewer.desktop"_s,
                  u"[Desktop Entry]\nExec=viewer %f\nMimeType=image/png;\n"_s}}
        << QStringList{u"nautilus"_s, u"--select"_s, u"PATH"_s};
    QTest::newRow("XFCE: its preferred file manager")
        << u"XFCE"_s
        << with({{u"config/xfce4/helpers.rc"_s, u"WebBrowser=firefox\nFileManager=pcmanfm\n"_s}})
        << QStringList{u"pcmanfm"_s, u"PARENT"_s};
    QTest::newRow("XFCE without a choice: Thunar")
        << u"XFCE"_s << installed << QStringList{u"thunar"_s, u"PATH"_s};
    QTest::newRow("another file manager: its own command line, on the folder")
        << QString()
        << Files{{u"data/applications/my-files.desktop"_s,
                  entry(u"\"/opt/my files/bin/files\" --open %U --name=%c"_s)}}
        << QStringList{u"/opt/my files/bin/files"_s, u"--open"_s, u"PARENT"_s, u"--name="_s};
}

void TestDesktopServices::revealWithoutRunningFileManagerStartsTheDefault()
{
    QFETCH(QString, desktop);
    QFETCH(Files, files);
    QFETCH(QStringList, launched);

    // Installed file managers the bus could start: none of them must be.
    m_services.reset();
    m_bus = std::make_unique<PrivateBus>(QList<PrivateBus::Activatable>{
        {QLatin1String(QtDesktopServices::fileManagerService), u"file-manager.service"_s}});
    QVERIFY(m_bus->isValid());
    m_services = std::make_unique<QtDesktopServices>(
        m_bus->connect(u"program"_s), [this](const QUrl& url) { m_opened.append(url); });
    m_services->setLauncher([this](const QString& program, const QStringList& arguments) {
        m_launched.append(QStringList{program} + arguments);
        return true;
    });
    writeFiles(files);
    if (!desktop.isEmpty()) {
        qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    }

    const QString path = u"/home/u/docs/report one.pdf"_s;
    launched.replaceInStrings(u"PARENT"_s, u"/home/u/docs"_s);
    launched.replaceInStrings(u"PATH"_s, path);
    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(path);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(m_launched, QList<QStringList>{launched});
    QVERIFY(m_opened.isEmpty());
}

void TestDesktopServices::revealOpensTheParentWhenTheDefaultCannotStart()
{
    writeFiles({{u"share/applications/thunar.desktop"_s, entry(u"thunar %U"_s)}});
    m_launchWorks = false;
    QSignalSpy finished(m_services.get(), &QtDesktopServices::revealFinished);
    m_services->reveal(u"/home/u/docs/x.txt"_s);
    QVERIFY(finished.wait(5000));
    QCOMPARE(m_launched.size(), 1);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(u"/home/u/docs"_s)});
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
