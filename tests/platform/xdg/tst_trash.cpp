// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeClock.h"
#include "TemporaryMount.h"
#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"
#include "core/files/TemporaryJournal.h"
#include "platform/xdg/FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono;

namespace {

// The tests run at UTC+05:30 (set in initTestCase), so a UTC date in the trash shows.
Timestamp deletionTime()
{
    return sys_days{2024y / March / 5} + 10h + 20min + 30s + 750ms;
}
const QByteArray localDeletionDate = "2024-03-05T15:50:30";
const QString listedDeletionDate = u"2024-03-05 15:50:30"_s;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool makeFolder(const QString& path, mode_t mode = 0755)
{
    return ::mkdir(native(path).constData(), 0700) == 0 &&
           ::chmod(native(path).constData(), mode) == 0;
}

bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(native(target).constData(), native(link).constData()) == 0;
}

bool isLink(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isMissing(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) != 0 && errno == ENOENT;
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

uid_t ownerOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// The original path that an info file in the trash of the mount at topFolder names: its Path
// key, percent-decoded, relative to that folder unless absolute.
QString originalPathOf(const QString& infoFile, const QString& topFolder)
{
    const QList<QByteArray> lines = readFile(infoFile).split('\n');
    if (lines.value(0) != "[Trash Info]") {
        return u"<no [Trash Info] group>"_s;
    }
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path=")) {
            const QString decoded = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
            return decoded.startsWith(u'/') ? decoded : topFolder + u'/' + decoded;
        }
    }
    return u"<no Path key>"_s;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

QByteArray trashInfo(const QByteArray& escapedPath, const QByteArray& date = localDeletionDate)
{
    return "[Trash Info]\nPath=" + escapedPath + "\nDeletionDate=" + date + '\n';
}

// What trash-list reports under one folder, sorted: "YYYY-MM-DD HH:MM:SS /original/path".
// It scans the home trash of dataHome and the top-dir trash of every mount point.
QStringList trashList(const QString& dataHome, const QString& under)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, dataHome);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"PYTHONIOENCODING"_s, u"utf-8"_s);
    process.setProcessEnvironment(environment);
    process.start(u"trash-list"_s, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << "trash-list failed:" << process.readAllStandardError();
        return {u"<trash-list failed>"_s};
    }
    QStringList lines;
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.mid(listedDeletionDate.size() + 1).startsWith(under)) {
            lines << line;
        }
    }
    lines.sort();
    return lines;
}

QString listed(const QString& path, const QString& date = listedDeletionDate)
{
    return date + u' ' + path;
}

enum class Kind { File, Folder, LinkToFile, DanglingLink, LinkToFolder };

enum class Refusal {
    Missing,
    Relative,
    NotStandard,
    LinkOnThePath,
    FilesIsAFile,
    InfoIsALink,
    SourceHoldsTheTrash
};

enum class TopLayout {
    Plain,
    StickyShared,
    SharedNotSticky,
    SharedIsALink,
    OwnIsALink,
    OwnIsSomeoneElses,
    OwnIsAFile
};

} // namespace

class TestTrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void trashesEachKindAsItself_data();
    void trashesEachKindAsItself();
    void takesTheNextFreeName_data();
    void takesTheNextFreeName();
    void escapesThePath_data();
    void escapesThePath();
    void writesTheDeletionDateInLocalTime_data();
    void writesTheDeletionDateInLocalTime();
    void refusesAndLeavesNoTrashInfo_data();
    void refusesAndLeavesNoTrashInfo();
    void usesTheTrashOfAnotherMount_data();
    void usesTheTrashOfAnotherMount();
    void longNamesFitWithTheirInfoFile();
    void infoFileIsPrivateWhateverTheUmask();
    void wholeCopyKeepsItsInfoWhenTheSourceStays();
    void crashBeforeTheMoveLeavesNoInfoBehind();
    void refusesAFolderWithAMountInside();
    void restoresAndForgetsItsInfo();

private:
    QString path(const QString& relative) const { return m_root->path() + u'/' + relative; }
    QString dataHome() const { return path(u"data"_s); }
    QString homeTrash(const QString& relative = {}) const
    {
        return relative.isEmpty() ? dataHome() + u"/Trash"_s : dataHome() + u"/Trash/"_s + relative;
    }
    QStringList listedHere() const { return trashList(dataHome(), m_root->path() + u'/'); }

    std::unique_ptr<QTemporaryDir> m_root;
    FakeClock m_clock{deletionTime()};
};

void TestTrash::initTestCase()
{
    qputenv("TZ", "EPH-05:30");
    tzset();
    QVERIFY2(!QStandardPaths::findExecutable(u"trash-list"_s).isEmpty(),
             "trash-list (Debian package trash-cli) is needed to check the trash");
}

void TestTrash::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(makeFolder(dataHome()));
    QVERIFY(makeFolder(path(u"src"_s)));
    m_clock.set(deletionTime());
}

void TestTrash::cleanup()
{
    m_root.reset();
}

void TestTrash::trashesEachKindAsItself_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("file") << Kind::File;
    QTest::newRow("folder") << Kind::Folder;
    QTest::newRow("link to a file") << Kind::LinkToFile;
    QTest::newRow("dangling link") << Kind::DanglingLink;
    QTest::newRow("link to a folder") << Kind::LinkToFolder;
}

void TestTrash::trashesEachKindAsItself()
{
    QFETCH(Kind, kind);
    const QString source = path(u"src/item.txt"_s);
    const QString target = path(u"src/target"_s);
    switch (kind) {
    case Kind::File:
        QVERIFY(writeFile(source, "content"));
        break;
    case Kind::Folder:
        QVERIFY(makeFolder(source));
        QVERIFY(writeFile(source + u"/inner"_s, "inner"));
        break;
    case Kind::LinkToFile:
        QVERIFY(writeFile(target, "target"));
        QVERIFY(makeLink(target, source));
        break;
    case Kind::DanglingLink:
        QVERIFY(makeLink(u"nowhere"_s, source));
        break;
    case Kind::LinkToFolder:
        QVERIFY(makeFolder(target));
        QVERIFY(writeFile(target + u"/inner"_s, "inner"));
        QVERIFY(makeLink(target, source));
        break;
    }

    FreedesktopTrash trash(dataHome(), m_clock);
    QCOMPARE(trash.homeTrashDirectory(), homeTrash());
    const FsResult result = trash.trash(source);
    QVERIFY2(result.ok(), qPrintable(result.message()));

    QVERIFY(isMissing(source));
    const QString trashed = homeTrash(u"files/item.txt"_s);
    switch (kind) {
    case Kind::File:
        QCOMPARE(readFile(trashed), "content");
        break;
    case Kind::Folder:
        QCOMPARE(readFile(trashed + u"/inner"_s), "inner");
        break;
    case Kind::LinkToFile:
    case Kind::LinkToFolder:
        QVERIFY(isLink(trashed));
        QCOMPARE(QFile::symLinkTarget(trashed), target);
        QVERIFY(!isLink(target)); // the target stays where it was, whole
        QCOMPARE(readFile(kind == Kind::LinkToFile ? target : target + u"/inner"_s),
                 kind == Kind::LinkToFile ? "target" : "inner");
        break;
    case Kind::DanglingLink:
        QVERIFY(isLink(trashed));
        break;
    }
    QCOMPARE(readFile(homeTrash(u"info/item.txt.trashinfo"_s)), trashInfo(native(source)));
    for (const QString& folder : {homeTrash(), homeTrash(u"files"_s), homeTrash(u"info"_s)}) {
        QCOMPARE(modeOf(folder), mode_t(0700));
    }
    QCOMPARE(listedHere(), QStringList{listed(source)});
}

void TestTrash::takesTheNextFreeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("alreadyTrashed");
    QTest::addColumn<bool>("staleInfo");
    QTest::addColumn<bool>("orphanFile");
    QTest::addColumn<QString>("expected");

    QTest::newRow("second of a name")
        << u"report.txt"_s << 1 << false << false << u"report-1.txt"_s;
    QTest::newRow("third of a name") << u"report.txt"_s << 2 << false << false << u"report-2.txt"_s;
    QTest::newRow("two extensions")
        << u"archive.tar.gz"_s << 1 << false << false << u"archive.tar-1.gz"_s;
    QTest::newRow("hidden name") << u".profile"_s << 1 << false << false << u".profile-1"_s;
    QTest::newRow("no extension") << u"README"_s << 1 << false << false << u"README-1"_s;
    QTest::newRow("trailing dot") << u"notes."_s << 1 << false << false << u"notes.-1"_s;
    QTest::newRow("held by a stale info file")
        << u"report.txt"_s << 0 << true << false << u"report-1.txt"_s;
    QTest::newRow("held by an orphan in files")
        << u"report.txt"_s << 0 << false << true << u"report-1.txt"_s;
}

void TestTrash::takesTheNextFreeName()
{
    QFETCH(QString, name);
    QFETCH(int, alreadyTrashed);
    QFETCH(bool, staleInfo);
    QFETCH(bool, orphanFile);
    QFETCH(QString, expected);

    FreedesktopTrash trash(dataHome(), m_clock);
    QStringList expectedListing;
    for (int i = 0; i < alreadyTrashed; ++i) {
        const QString earlier = path(u"src/%1/"_s.arg(i)) + name;
        QVERIFY(makeFolder(QFileInfo(earlier).path()));
        QVERIFY(writeFile(earlier, "earlier " + QByteArray::number(i)));
        QVERIFY(trash.trash(earlier).ok());
        expectedListing << listed(earlier);
    }
    QVERIFY(QDir().mkpath(homeTrash(u"files"_s)));
    QVERIFY(QDir().mkpath(homeTrash(u"info"_s)));
    const QByteArray stale = trashInfo("/elsewhere/" + native(name));
    if (staleInfo) {
        QVERIFY(writeFile(homeTrash(u"info/"_s + name + u".trashinfo"_s), stale));
    }
    if (orphanFile) {
        QVERIFY(writeFile(homeTrash(u"files/"_s + name), "orphan"));
    }

    const QString source = path(u"src/"_s) + name;
    QVERIFY(writeFile(source, "latest"));
    const FsResult result = trash.trash(source);
    QVERIFY2(result.ok(), qPrintable(result.message()));

    QCOMPARE(readFile(homeTrash(u"files/"_s + expected)), "latest");
    QCOMPARE(readFile(homeTrash(u"info/"_s + expected + u".trashinfo"_s)),
             trashInfo(native(source)));
    if (alreadyTrashed > 0) {
        QCOMPARE(readFile(homeTrash(u"files/"_s + name)), "earlier 0");
    }
    if (staleInfo) {
        QCOMPARE(readFile(homeTrash(u"info/"_s + name + u".trashinfo"_s)), stale);
        QVERIFY(isMissing(homeTrash(u"files/"_s + name)));
    }
    if (orphanFile) {
        QCOMPARE(readFile(homeTrash(u"files/"_s + name)), "orphan");
        QVERIFY(isMissing(homeTrash(u"info/"_s + name + u".trashinfo"_s)));
    }
    expectedListing << listed(source);
    expectedListing.sort();
    QCOMPARE(listedHere(), expectedListing);
}

void TestTrash::escapesThePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("escaped");

    QTest::newRow("space and percent") << u"a b%c.txt"_s << QByteArray("a%20b%25c.txt");
    QTest::newRow("non-ASCII") << u"Ünïcødé 日本.txt"_s
                               << QByteArray(
                                      "%C3%9Cn%C3%AFc%C3%B8d%C3%A9%20%E6%97%A5%E6%9C%AC.txt");
    QTest::newRow("unreserved marks stay")
        << u"keep-_.~!*'().txt"_s << QByteArray("keep-_.~!*'().txt");
    QTest::newRow("reserved characters")
        << u"q?#;&=+$,[]:@.txt"_s << QByteArray("q%3F%23%3B%26%3D%2B%24%2C%5B%5D%3A%40.txt");
}

void TestTrash::escapesThePath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, escaped);

    // The temporary root needs no escaping, so the expected line can be written out.
    QVERIFY(QRegularExpression(u"^[A-Za-z0-9/._-]+$"_s).match(m_root->path()).hasMatch());
    QVERIFY(makeFolder(path(u"src/with space"_s)));
    const QString source = path(u"src/with space/"_s) + name;
    QVERIFY(writeFile(source, "x"));

    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(source);
    QVERIFY2(result.ok(), qPrintable(result.message()));

    QCOMPARE(readFile(homeTrash(u"info/"_s + name + u".trashinfo"_s)),
             trashInfo(native(m_root->path()) + "/src/with%20space/" + escaped));
    QCOMPARE(readFile(homeTrash(u"files/"_s + name)), "x");
    QCOMPARE(listedHere(), QStringList{listed(source)});
}

void TestTrash::writesTheDeletionDateInLocalTime_data()
{
    QTest::addColumn<qint64>("utcMilliseconds");
    QTest::addColumn<QByteArray>("local");

    const auto at = [](sys_days day, milliseconds time) {
        return (day + time).time_since_epoch().count();
    };
    QTest::newRow("fraction dropped") << qint64(at(2024y / March / 5, 10h + 20min + 30s + 750ms))
                                      << QByteArray(localDeletionDate);
    QTest::newRow("into the next year")
        << qint64(at(2024y / December / 31, 20h + 999ms)) << QByteArray("2025-01-01T01:30:00");
}

void TestTrash::writesTheDeletionDateInLocalTime()
{
    QFETCH(qint64, utcMilliseconds);
    QFETCH(QByteArray, local);

    m_clock.set(Timestamp(milliseconds(utcMilliseconds)));
    const QString source = path(u"src/dated"_s);
    QVERIFY(writeFile(source, "x"));
    FreedesktopTrash trash(dataHome(), m_clock);
    QVERIFY(trash.trash(source).ok());

    QCOMPARE(readFile(homeTrash(u"info/dated.trashinfo"_s)), trashInfo(native(source), local));
    QString listedDate = QString::fromLatin1(local);
    listedDate[10] = u' ';
    QCOMPARE(listedHere(), QStringList{listed(source, listedDate)});
}

void TestTrash::refusesAndLeavesNoTrashInfo_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("error"); // 0: any error

    QTest::newRow("missing source") << Refusal::Missing << ENOENT;
    QTest::newRow("relative path") << Refusal::Relative << EINVAL;
    // Tidied up, "a/link/../item" would name another file than the one the kernel finds.
    QTest::newRow("dot-dot in the path") << Refusal::NotStandard << EINVAL;
    QTest::newRow("a folder on the path is a link") << Refusal::LinkOnThePath << ELOOP;
    QTest::newRow("files is a regular file") << Refusal::FilesIsAFile << ENOTDIR;
    QTest::newRow("info is a link") << Refusal::InfoIsALink << ENOTDIR;
    // The move itself fails here, after the info file was written.
    QTest::newRow("source holds the trash") << Refusal::SourceHoldsTheTrash << 0;
}

void TestTrash::refusesAndLeavesNoTrashInfo()
{
    QFETCH(Refusal, refusal);
    QFETCH(int, error);

    QString source = path(u"src/item"_s);
    QVERIFY(writeFile(source, "keep me"));
    const QString elsewhere = path(u"elsewhere"_s);
    QVERIFY(makeFolder(elsewhere));
    switch (refusal) {
    case Refusal::Missing:
        source = path(u"src/absent"_s);
        break;
    case Refusal::Relative:
        source = u"src/item"_s;
        break;
    case Refusal::NotStandard:
        QVERIFY(writeFile(elsewhere + u"/item"_s, "not this one"));
        QVERIFY(makeLink(elsewhere, path(u"src/link"_s)));
        source = path(u"src/link/../item"_s);
        break;
    case Refusal::LinkOnThePath:
        QVERIFY(makeLink(path(u"src"_s), path(u"swapped"_s)));
        source = path(u"swapped/item"_s);
        break;
    case Refusal::FilesIsAFile:
        QVERIFY(makeFolder(homeTrash()));
        QVERIFY(makeFolder(homeTrash(u"info"_s)));
        QVERIFY(writeFile(homeTrash(u"files"_s), "not a folder"));
        break;
    case Refusal::InfoIsALink:
        QVERIFY(makeFolder(homeTrash()));
        QVERIFY(makeFolder(homeTrash(u"files"_s)));
        QVERIFY(makeLink(elsewhere, homeTrash(u"info"_s)));
        break;
    case Refusal::SourceHoldsTheTrash:
        source = dataHome();
        break;
    }

    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(source);
    QVERIFY(!result.ok());
    QVERIFY(!result.message().isEmpty());
    if (error != 0) {
        QCOMPARE(result.error, error);
    }

    QCOMPARE(readFile(path(u"src/item"_s)), "keep me");
    QCOMPARE(entriesOf(elsewhere),
             refusal == Refusal::NotStandard ? QStringList{u"item"_s} : QStringList());
    if (!isLink(homeTrash(u"info"_s))) {
        QCOMPARE(entriesOf(homeTrash(u"info"_s)), QStringList());
    }
}

void TestTrash::usesTheTrashOfAnotherMount_data()
{
    const QString own = u".Trash-"_s + QString::number(::getuid());
    const QString shared = u".Trash/"_s + QString::number(::getuid());

    QTest::addColumn<TopLayout>("layout");
    QTest::addColumn<QString>("expectedTrash"); // relative to the mount; empty: the home trash
    QTest::addColumn<QString>("untouched");     // a folder on the mount that must stay empty

    QTest::newRow("no trash yet") << TopLayout::Plain << own << QString();
    QTest::newRow("sticky shared .Trash") << TopLayout::StickyShared << shared << QString();
    QTest::newRow(".Trash without sticky bit") << TopLayout::SharedNotSticky << own << u".Trash"_s;
    QTest::newRow(".Trash is a link") << TopLayout::SharedIsALink << own << u"shared"_s;
    QTest::newRow("own trash is a link") << TopLayout::OwnIsALink << QString() << u"elsewhere"_s;
    QTest::newRow("own trash belongs to another user")
        << TopLayout::OwnIsSomeoneElses << QString() << own;
    QTest::newRow("own trash is a file") << TopLayout::OwnIsAFile << QString() << QString();
}

void TestTrash::usesTheTrashOfAnotherMount()
{
    QFETCH(TopLayout, layout);
    QFETCH(QString, expectedTrash);
    QFETCH(QString, untouched);

    const QString mountPoint = path(u"mnt"_s);
    QVERIFY(makeFolder(mountPoint));
    TemporaryMount mount(4 * 1024 * 1024, mountPoint);
    if (!mount.isMounted()) {
        SKIP_WITHOUT_MOUNT(mount.whyNot());
    }
    const auto onMount = [&](const QString& relative) { return mountPoint + u'/' + relative; };
    const QString own = onMount(u".Trash-"_s + QString::number(::getuid()));
    switch (layout) {
    case TopLayout::Plain:
        break;
    case TopLayout::StickyShared:
        QVERIFY(makeFolder(onMount(u".Trash"_s), 01777));
        break;
    case TopLayout::SharedNotSticky:
        QVERIFY(makeFolder(onMount(u".Trash"_s), 0777));
        break;
    case TopLayout::SharedIsALink:
        QVERIFY(makeFolder(onMount(u"shared"_s), 01777));
        QVERIFY(makeLink(u"shared"_s, onMount(u".Trash"_s)));
        break;
    case TopLayout::OwnIsALink:
        QVERIFY(makeFolder(onMount(u"elsewhere"_s), 0700));
        QVERIFY(makeLink(u"elsewhere"_s, own));
        break;
    case TopLayout::OwnIsSomeoneElses:
        QVERIFY(makeFolder(own, 0700));
        if (::chown(native(own).constData(), 12345, 12345) != 0) {
            // Without root nothing can be given away; in our user namespace root's own folder,
            // bound over it, is someone else's.
            QCOMPARE(::mount("/", native(own).constData(), nullptr, MS_BIND | MS_REC, nullptr), 0);
            if (ownerOf(own) == ::getuid()) {
                SKIP_WITHOUT_MOUNT(u"this user cannot be told from the owner of root's files"_s);
            }
        }
        break;
    case TopLayout::OwnIsAFile:
        QVERIFY(writeFile(own, "not a folder"));
        break;
    }
    const QStringList untouchedBefore =
        untouched.isEmpty() ? QStringList() : entriesOf(onMount(untouched));
    QVERIFY(makeFolder(onMount(u"sub dir"_s)));
    const QString source = onMount(u"sub dir/file one.txt"_s);
    QVERIFY(writeFile(source, "on tmpfs"));

    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(source);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QVERIFY(isMissing(source));

    if (!expectedTrash.isEmpty()) {
        // A trash of the mount's own: its path relative to the top folder, so that the entry
        // still restores when the disk is mounted elsewhere. (trash-list no longer reads the
        // trash folders of a tmpfs since trash-cli 0.24, so the entry is read here.)
        const QString trashFolder = onMount(expectedTrash);
        const QString info = trashFolder + u"/info/file one.txt.trashinfo"_s;
        QCOMPARE(readFile(trashFolder + u"/files/file one.txt"_s), "on tmpfs");
        QCOMPARE(readFile(info), trashInfo("sub%20dir/file%20one.txt"));
        QCOMPARE(originalPathOf(info, mountPoint), source);
        for (const QString& folder :
             {trashFolder, trashFolder + u"/files"_s, trashFolder + u"/info"_s}) {
            QCOMPARE(modeOf(folder), mode_t(0700));
        }
        QVERIFY(isMissing(homeTrash()));
    } else {
        QCOMPARE(readFile(homeTrash(u"files/file one.txt"_s)), "on tmpfs");
        QCOMPARE(readFile(homeTrash(u"info/file one.txt.trashinfo"_s)),
                 trashInfo(native(mountPoint) + "/sub%20dir/file%20one.txt"));
        QCOMPARE(listedHere(), QStringList{listed(source)});
    }
    if (!untouched.isEmpty()) {
        QCOMPARE(entriesOf(onMount(untouched)), untouchedBefore);
    }
}

void TestTrash::longNamesFitWithTheirInfoFile()
{
    // 250 bytes: the name fits, but not with ".trashinfo" or a number added.
    const QString name = QString(246, u'n') + u".txt"_s;
    FreedesktopTrash trash(dataHome(), m_clock);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writeFile(path(u"src/"_s) + name, "content"));
        const FsResult result = trash.trash(path(u"src/"_s) + name);
        QVERIFY2(result.ok(), qPrintable(result.message()));
    }
    const QStringList files = entriesOf(homeTrash(u"files"_s));
    QCOMPARE(files.size(), 2);
    for (const QString& file : files) {
        QVERIFY(file.endsWith(u".txt"_s));
        QVERIFY(native(file + u".trashinfo"_s).size() <= 255);
        QVERIFY(QFile::exists(homeTrash(u"info/"_s) + file + u".trashinfo"_s));
    }
    QCOMPARE(listedHere().size(), 2);
}

void TestTrash::infoFileIsPrivateWhateverTheUmask()
{
    const mode_t saved = ::umask(0);
    QVERIFY(writeFile(path(u"src/item"_s), "content"));
    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(path(u"src/item"_s));
    ::umask(saved);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(modeOf(homeTrash(u"info/item.trashinfo"_s)), mode_t(0600));
}

void TestTrash::wholeCopyKeepsItsInfoWhenTheSourceStays()
{
    // The item lives on a small mount of its own, so the home trash copies it across; the
    // mount turns read-only while the copy is made, so the source cannot be removed after.
    TemporaryMount source(1024 * 1024);
    if (!source.isMounted()) {
        SKIP_WITHOUT_MOUNT(source.whyNot());
    }
    const QString item = source.path() + u"/folder"_s;
    QVERIFY(makeFolder(item));
    QVERIFY(writeFile(item + u"/a.txt"_s, "a"));
    // A file where our trash on that mount belongs: the home trash it is.
    QVERIFY(writeFile(source.path() + u"/.Trash-"_s + QString::number(::getuid()), "in the way"));
    FileSystemDetail::setCopyObserver([&](const QByteArray&) {
        ::mount(nullptr, native(source.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr);
    });
    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(item);
    FileSystemDetail::setCopyObserver({});

    QCOMPARE(result.error, EROFS);
    QCOMPARE(readFile(homeTrash(u"files/folder/a.txt"_s)), "a");
    QVERIFY(QFile::exists(homeTrash(u"info/folder.trashinfo"_s)));
    QCOMPARE(readFile(item + u"/a.txt"_s), "a");
}

void TestTrash::crashBeforeTheMoveLeavesNoInfoBehind()
{
    // Copied across to the home trash (no trash of our own on the item's mount), and killed
    // during the copy: its info file is written, its entry never arrives.
    TemporaryMount source(1024 * 1024);
    if (!source.isMounted()) {
        SKIP_WITHOUT_MOUNT(source.whyNot());
    }
    const QString item = source.path() + u"/notes.txt"_s;
    QVERIFY(writeFile(item, "notes"));
    QVERIFY(writeFile(source.path() + u"/.Trash-"_s + QString::number(::getuid()), "in the way"));
    const QString journal = path(u"moves-in-flight"_s);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        TemporaryJournal written(journal);
        FileSystemDetail::setCopyObserver([](const QByteArray&) { ::raise(SIGKILL); });
        FreedesktopTrash(dataHome(), m_clock, &written).trash(item);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QVERIFY(QFile::exists(homeTrash(u"info/notes.txt.trashinfo"_s)));
    QVERIFY(isMissing(homeTrash(u"files/notes.txt"_s)));

    // Not ours, or describing an entry that did arrive: they stay.
    QVERIFY(writeFile(homeTrash(u"info/the user's.trashinfo"_s), trashInfo("/elsewhere")));
    QVERIFY(writeFile(homeTrash(u"info/arrived.txt.trashinfo"_s), trashInfo("/arrived.txt")));
    QVERIFY(writeFile(homeTrash(u"files/arrived.txt"_s), "arrived"));
    QFile noted(journal);
    QVERIFY(noted.open(QIODevice::Append));
    noted.write('+' + native(homeTrash(u"info/arrived.txt.trashinfo"_s)) + '\0');
    noted.close();

    // The next start.
    TemporaryJournal(journal).removeLeftovers();
    QCOMPARE(entriesOf(homeTrash(u"info"_s)),
             (QStringList{u"arrived.txt.trashinfo"_s, u"the user's.trashinfo"_s}));
    QCOMPARE(entriesOf(homeTrash(u"files"_s)), QStringList{u"arrived.txt"_s});
    QCOMPARE(readFile(item), "notes");
}

void TestTrash::refusesAFolderWithAMountInside()
{
    // A rename into the Trash would carry the mounted folder along.
    QVERIFY(makeFolder(path(u"other"_s)));
    QVERIFY(writeFile(path(u"other/theirs.txt"_s), "must survive"));
    QVERIFY(makeFolder(path(u"src/folder"_s)));
    QVERIFY(writeFile(path(u"src/folder/own.txt"_s), "mine"));
    QVERIFY(makeFolder(path(u"src/folder/mounted"_s)));
    auto bound = TemporaryMount::bind(path(u"other"_s), path(u"src/folder/mounted"_s));
    if (!bound->isMounted()) {
        SKIP_WITHOUT_MOUNT(bound->whyNot());
    }
    FreedesktopTrash trash(dataHome(), m_clock);
    const FsResult result = trash.trash(path(u"src/folder"_s));
    const QByteArray throughTheMount = readFile(path(u"src/folder/mounted/theirs.txt"_s));
    bound.reset();

    QCOMPARE(result.error, EBUSY);
    QCOMPARE(throughTheMount, "must survive");
    QCOMPARE(readFile(path(u"src/folder/own.txt"_s)), "mine");
    QVERIFY(!QFile::exists(homeTrash(u"files/folder"_s)));
    QVERIFY(!QFile::exists(homeTrash(u"info/folder.trashinfo"_s)));
}

void TestTrash::restoresAndForgetsItsInfo()
{
    const QString source = path(u"src/notes.txt"_s);
    QVERIFY(writeFile(source, "notes"));
    FreedesktopTrash trash(dataHome(), m_clock);
    TrashedEntry where;
    QVERIFY(trash.trash(source, &where).ok());
    QCOMPARE(where.file, homeTrash(u"files/notes.txt"_s));
    QCOMPARE(where.info, homeTrash(u"info/notes.txt.trashinfo"_s));
    // Something new took its place meanwhile: it comes back beside it.
    QVERIFY(writeFile(source, "newer notes"));

    QString placedAt;
    const FsResult restored = trash.restore(where, source, &placedAt);
    QVERIFY2(restored.ok(), qPrintable(restored.message()));
    QCOMPARE(placedAt, path(u"src/notes-1.txt"_s));
    QCOMPARE(readFile(placedAt), "notes");
    QCOMPARE(readFile(source), "newer notes");
    QVERIFY(isMissing(where.info));
    QCOMPARE(listedHere(), QStringList());

    // Only an entry of a trash, with its own info file, is taken out.
    QCOMPARE(trash.restore({source, where.info}, path(u"src/x"_s), &placedAt).error, EINVAL);
    QCOMPARE(readFile(source), "newer notes");
}

EPHEMORA_MOUNTING_TEST_MAIN(TestTrash)
#include "tst_trash.moc"
