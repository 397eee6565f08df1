// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileTrees.h"
#include "TemporaryMount.h"
#include "core/files/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Restores the process umask when the test ends, however it ends.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    ~UmaskGuard() { ::umask(m_saved); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t m_saved;
};

// What a test moves, built inside a given folder under the name "item".
enum class Sample {
    File,
    EmptyFile,
    LargeFile,
    Folder,
    LinkToFolder,
    DanglingLink,
    Fifo,
    Socket,
    FolderWithFifo,
    FolderFillingUp,
};

// Builds the sample; outside is a folder beside it that links may point to.
void buildSample(Sample sample, const QString& item, const QString& outside)
{
    switch (sample) {
    case Sample::File:
        makeFile(item, "some content\n", 0640);
        break;
    case Sample::EmptyFile:
        makeFile(item, {}, 0600);
        break;
    case Sample::LargeFile:
        makeFile(item, QByteArray(3 * 1024 * 1024 + 17, 'x'), 0644);
        break;
    case Sample::Folder:
        makeFolder(item, 0750);
        makeFile(item + u"/top.txt"_s, "top", 0600);
        makeFile(item + u"/.hidden"_s, "hidden", 0644);
        makeFolder(item + u"/empty"_s, 0700);
        makeFolder(item + u"/sub"_s, 0755);
        makeFile(item + u"/sub/nested.bin"_s, QByteArray(70000, '\1'), 0604);
        makeLink(outside + u"/target.txt"_s, item + u"/sub/absolute-link"_s);
        makeLink(u"../top.txt"_s, item + u"/sub/relative-link"_s);
        makeLink(u"nowhere"_s, item + u"/sub/dangling-link"_s);
        // Its own times after its entries are made, since making them changes the times.
        for (const QString& folder : {item + u"/sub"_s, item + u"/empty"_s, item}) {
            const struct timespec times[2] = {{1500000000, 5}, {1500000000, 5}};
            QCOMPARE(::utimensat(AT_FDCWD, native(folder).constData(), times, 0), 0);
        }
        break;
    case Sample::LinkToFolder:
        makeLink(outside, item);
        break;
    case Sample::DanglingLink:
        makeLink(u"/nonexistent/for/sure"_s, item);
        break;
    case Sample::Fifo:
        makeFifo(item);
        break;
    case Sample::Socket:
        makeSocket(item);
        break;
    case Sample::FolderWithFifo:
        makeFolder(item);
        makeFile(item + u"/before.txt"_s, "data");
        makeFolder(item + u"/deeper"_s);
        makeFifo(item + u"/deeper/pipe"_s);
        makeFile(item + u"/deeper/after.txt"_s, "data");
        break;
    case Sample::FolderFillingUp:
        makeFolder(item);
        for (int i = 0; i < 10; ++i) {
            makeFile(item + u"/part"_s + QString::number(i), QByteArray(64 * 1024, 'p'));
        }
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Sample)
Q_DECLARE_METATYPE(FileKind)

class TestFileSystem : public QObject {
    Q_OBJECT

private slots:
    void nativePathRefusesUnfaithfulText_data();
    void nativePathRefusesUnfaithfulText();
    void pathFromNativeRefusesInvalidUtf8_data();
    void pathFromNativeRefusesInvalidUtf8();
    void messageIsOneLine_data();
    void messageIsOneLine();

    void kindsNeverFollowLinks_data();
    void kindsNeverFollowLinks();

    void createDirectoriesGivesExactMode_data();
    void createDirectoriesGivesExactMode();
    void createDirectoriesStopsAtAFile();

    void movesWithinFileSystem_data();
    void movesWithinFileSystem();
    void movesAcrossFileSystems_data();
    void movesAcrossFileSystems();
    void moveFailsLeavingEverythingAsItWas_data();
    void moveFailsLeavingEverythingAsItWas();
    void moveRefusesSpecialFilesAcrossFileSystems_data();
    void moveRefusesSpecialFilesAcrossFileSystems();
    void moveIntoFullFileSystemLeavesSourceWhole_data();
    void moveIntoFullFileSystemLeavesSourceWhole();

    void removesWithoutFollowingLinks_data();
    void removesWithoutFollowingLinks();

    void writesAtomicallyWithExactMode_data();
    void writesAtomicallyWithExactMode();
    void writeReplacesAndRepeatsIdentically();
    void failedWriteKeepsOldFile();

    void readsWholeFileOrTellsMissing_data();
    void readsWholeFileOrTellsMissing();

    void listsVisibleEntriesWithKinds();
    void listingGivesBirthTime();
    void listingOfMissingFolderFails();

private:
    // A folder on another file system than the temporary folder, or empty with the reason.
    QString otherFileSystem(QTemporaryDir& local, QString& whyNot);

    std::unique_ptr<TemporaryMount> m_otherMount;
};

QString TestFileSystem::otherFileSystem(QTemporaryDir& local, QString& whyNot)
{
    if (!m_otherMount) {
        m_otherMount = std::make_unique<TemporaryMount>(64 * 1024 * 1024);
    }
    QString folder;
    if (m_otherMount->isMounted()) {
        folder = m_otherMount->path();
    } else if (deviceOf(u"/dev/shm"_s) != deviceOf(local.path())) {
        folder = u"/dev/shm"_s;
    } else {
        whyNot = m_otherMount->whyNot() + u", and /dev/shm is on the same file system"_s;
        return {};
    }
    const QString mine =
        QDir(folder).filePath(u"tst_filesystem-"_s + QString::number(::getpid()) + u'-' +
                              QString::number(QRandomGenerator::global()->generate()));
    if (deviceOf(folder) == deviceOf(local.path()) ||
        ::mkdir(native(mine).constData(), 0755) != 0) {
        whyNot = u"cannot create "_s + mine;
        return {};
    }
    return mine;
}

// ---- paths and messages ----

void TestFileSystem::nativePathRefusesUnfaithfulText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain") << u"/tmp/a.txt"_s << true;
    QTest::newRow("non-ASCII") << u"/tmp/Straße/Über.pdf"_s << true;
    QTest::newRow("outside the BMP") << u"/tmp/\U0001F600.png"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("relative") << u"notes/a.txt"_s << false;
    QTest::newRow("NUL") << (u"/tmp/a"_s + QChar(0) + u"/etc/passwd"_s) << false;
    QTest::newRow("lone high surrogate") << (u"/tmp/"_s + QChar(0xD800) + u"x"_s) << false;
    QTest::newRow("lone low surrogate") << (u"/tmp/"_s + QChar(0xDC00)) << false;
    QTest::newRow("high surrogate at the end") << (u"/tmp/"_s + QChar(0xDBFF)) << false;
}

void TestFileSystem::nativePathRefusesUnfaithfulText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const auto bytes = FileSystem::nativePath(text);
    QCOMPARE(bytes.has_value(), accepted);
    if (accepted) {
        QCOMPARE(*bytes, text.toUtf8());
        QCOMPARE(FileSystem::pathFromNative(*bytes), text);
    }
}

void TestFileSystem::pathFromNativeRefusesInvalidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("ASCII") << QByteArray("/tmp/a.txt") << true;
    QTest::newRow("two-byte") << QByteArray("/tmp/Stra\xc3\x9f"
                                            "e")
                              << true;
    QTest::newRow("three-byte") << QByteArray("/tmp/\xe2\x82\xac") << true;
    QTest::newRow("four-byte") << QByteArray("/tmp/\xf0\x9f\x98\x80") << true;
    QTest::newRow("highest code point") << QByteArray("/\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("Latin-1 byte") << QByteArray("/tmp/caf\xe9") << false;
    QTest::newRow("0xFF") << QByteArray("/tmp/\xff") << false;
    QTest::newRow("overlong slash") << QByteArray("/tmp/..\xc0\xaf"
                                                  "etc")
                                    << false;
    QTest::newRow("overlong three-byte") << QByteArray("/\xe0\x80\xaf") << false;
    QTest::newRow("overlong four-byte") << QByteArray("/\xf0\x80\x80\xaf") << false;
    QTest::newRow("encoded surrogate") << QByteArray("/\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("/\xf4\x90\x80\x80") << false;
    QTest::newRow("truncated") << QByteArray("/tmp/\xe2\x82") << false;
    QTest::newRow("lone continuation") << QByteArray("/\x80") << false;
    QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b", 8) << false;
}

void TestFileSystem::pathFromNativeRefusesInvalidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const auto text = FileSystem::pathFromNative(bytes);
    QCOMPARE(text.has_value(), accepted);
    if (accepted) {
        QCOMPARE(FileSystem::nativePath(*text), bytes);
    }
}

void TestFileSystem::messageIsOneLine_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message");

    QTest::newRow("bare") << ENOSPC << QString() << u"No space left on device"_s;
    QTest::newRow("with detail") << ENOENT << u"cannot read /a/b"_s
                                 << u"cannot read /a/b: No such file or directory"_s;
    QTest::newRow("line break in a name") << EACCES << u"cannot remove /a/two\nlines"_s
                                          << u"cannot remove /a/two lines: Permission denied"_s;
}

void TestFileSystem::messageIsOneLine()
{
    QFETCH(int, error);
    QFETCH(QString, detail);
    QFETCH(QString, message);
    QCOMPARE(FsResult::failure(error, detail).message(), message);
}

// ---- kinds ----

void TestFileSystem::kindsNeverFollowLinks_data()
{
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<FileKind>("kind");

    QTest::newRow("file") << Sample::File << FileKind::File;
    QTest::newRow("folder") << Sample::Folder << FileKind::Directory;
    QTest::newRow("link to a folder") << Sample::LinkToFolder << FileKind::Symlink;
    QTest::newRow("dangling link") << Sample::DanglingLink << FileKind::Symlink;
    QTest::newRow("FIFO") << Sample::Fifo << FileKind::Other;
    QTest::newRow("socket") << Sample::Socket << FileKind::Other;
}

void TestFileSystem::kindsNeverFollowLinks()
{
    QFETCH(Sample, sample);
    QFETCH(FileKind, kind);
    QTemporaryDir dir;
    const QString item = dir.filePath(u"item"_s);
    makeFolder(dir.filePath(u"outside"_s));
    makeFile(dir.filePath(u"outside/target.txt"_s), "target");
    buildSample(sample, item, dir.filePath(u"outside"_s));

    QCOMPARE(FileSystem::kind(item), kind);
    QVERIFY(FileSystem::exists(item));
    QCOMPARE(FileSystem::isDirectory(item), kind == FileKind::Directory);

    // Nothing there, and nothing below a file.
    QCOMPARE(FileSystem::kind(dir.filePath(u"missing"_s)), FileKind::Missing);
    QVERIFY(!FileSystem::exists(dir.filePath(u"outside/target.txt/below"_s)));
}

// ---- folder creation ----

void TestFileSystem::createDirectoriesGivesExactMode_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");

    QTest::newRow("umask narrower than mode") << 0077 << 0755;
    QTest::newRow("umask would widen nothing") << 0000 << 0700;
    QTest::newRow("usual") << 0022 << 0700;
}

void TestFileSystem::createDirectoriesGivesExactMode()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    makeFolder(dir.filePath(u"existing"_s), 0711);

    {
        UmaskGuard umaskGuard{mode_t(mask & 0777)};
        // Repeated and trailing separators name the same folders.
        const FsResult made =
            FileSystem::createDirectories(dir.filePath(u"existing//a/b/c/"_s), mode_t(mode));
        QVERIFY2(made.ok(), qPrintable(made.message()));
    }
    for (const QString& folder : {u"existing/a"_s, u"existing/a/b"_s, u"existing/a/b/c"_s}) {
        QVERIFY(FileSystem::isDirectory(dir.filePath(folder)));
        QCOMPARE(modeOf(dir.filePath(folder)), mode_t(mode));
    }
    // A folder that was there keeps its mode, and asking again is fine.
    QCOMPARE(modeOf(dir.filePath(u"existing"_s)), mode_t(0711));
    QVERIFY(FileSystem::createDirectories(dir.filePath(u"existing/a/b/c"_s), 0700).ok());
    QCOMPARE(modeOf(dir.filePath(u"existing/a/b/c"_s)), mode_t(mode));
}

void TestFileSystem::createDirectoriesStopsAtAFile()
{
    QTemporaryDir dir;
    makeFile(dir.filePath(u"file"_s), "x");
    const FsResult made = FileSystem::createDirectories(dir.filePath(u"file/sub/deeper"_s));
    QCOMPARE(made.error, ENOTDIR);
    QVERIFY(made.message().contains(dir.filePath(u"file"_s)));
    QCOMPARE(contentOf(dir.filePath(u"file"_s)), QByteArray("x"));
    QVERIFY(!FileSystem::createDirectories(QString()).ok());
}

// ---- move ----

void TestFileSystem::movesWithinFileSystem_data()
{
    QTest::addColumn<Sample>("sample");

    QTest::newRow("file") << Sample::File;
    QTest::newRow("folder") << Sample::Folder;
    QTest::newRow("link to a folder, moved as the link") << Sample::LinkToFolder;
    QTest::newRow("dangling link") << Sample::DanglingLink;
    QTest::newRow("FIFO, renamed without opening") << Sample::Fifo;
}

void TestFileSystem::movesWithinFileSystem()
{
    QFETCH(Sample, sample);
    QTemporaryDir dir;
    const QString outside = dir.filePath(u"outside"_s);
    makeFolder(outside);
    makeFile(outside + u"/target.txt"_s, "target");
    const QString source = dir.filePath(u"item"_s);
    buildSample(sample, source, outside);
    makeFolder(dir.filePath(u"to"_s));
    const QString target = dir.filePath(u"to/moved"_s);

    const QStringList before = describe(source);
    const QStringList outsideBefore = describe(outside);
    const FsResult moved = FileSystem::move(source, target);
    QVERIFY2(moved.ok(), qPrintable(moved.message()));
    QCOMPARE(FileSystem::kind(source), FileKind::Missing);
    QCOMPARE(describe(target), before);
    QCOMPARE(describe(outside), outsideBefore);
}

void TestFileSystem::movesAcrossFileSystems_data()
{
    QTest::addColumn<Sample>("sample");

    QTest::newRow("file") << Sample::File;
    QTest::newRow("empty file") << Sample::EmptyFile;
    QTest::newRow("large file") << Sample::LargeFile;
    QTest::newRow("folder with hidden entries and links") << Sample::Folder;
    QTest::newRow("link to a folder, moved as the link") << Sample::LinkToFolder;
    QTest::newRow("dangling link") << Sample::DanglingLink;
}

void TestFileSystem::movesAcrossFileSystems()
{
    QFETCH(Sample, sample);
    QTemporaryDir dir;
    QString whyNot;
    const QString other = otherFileSystem(dir, whyNot);
    if (other.isEmpty()) {
        SKIP_WITHOUT_MOUNT(whyNot);
    }
    const QString outside = dir.filePath(u"outside"_s);
    makeFolder(outside);
    makeFile(outside + u"/target.txt"_s, "target");
    const QString source = dir.filePath(u"item"_s);
    buildSample(sample, source, outside);
    const QString target = other + u"/moved"_s;

    const QStringList before = describe(source);
    const QStringList outsideBefore = describe(outside);
    const FsResult moved = FileSystem::move(source, target);
    const QStringList after = describe(target);
    const QStringList left = entries(other);
    FileSystem::removeRecursively(other);

    QVERIFY2(moved.ok(), qPrintable(moved.message()));
    QCOMPARE(FileSystem::kind(source), FileKind::Missing);
    QCOMPARE(after, before);
    QCOMPARE(describe(outside), outsideBefore);
    QCOMPARE(left, QStringList{u"moved"_s});
}

void TestFileSystem::moveFailsLeavingEverythingAsItWas_data()
{
    QTest::addColumn<bool>("acrossFileSystems");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<int>("error");

    QTest::newRow("existing target") << false << u"taken"_s << EEXIST;
    QTest::newRow("existing target, other file system") << true << u"taken"_s << EEXIST;
    QTest::newRow("existing link as target, other file system") << true << u"link"_s << EEXIST;
    QTest::newRow("missing target folder, other file system")
        << true << u"absent/moved"_s << ENOENT;
}

void TestFileSystem::moveFailsLeavingEverythingAsItWas()
{
    QFETCH(bool, acrossFileSystems);
    QFETCH(QString, targetName);
    QFETCH(int, error);
    QTemporaryDir dir;
    QString targetFolder = dir.filePath(u"to"_s);
    if (acrossFileSystems) {
        QString whyNot;
        targetFolder = otherFileSystem(dir, whyNot);
        if (targetFolder.isEmpty()) {
            SKIP_WITHOUT_MOUNT(whyNot);
        }
    } else {
        makeFolder(targetFolder);
    }
    makeFile(targetFolder + u"/taken"_s, "already here");
    makeLink(u"nowhere"_s, targetFolder + u"/link"_s);
    const QString source = dir.filePath(u"item"_s);
    buildSample(Sample::Folder, source, dir.path());

    const QStringList sourceBefore = describe(source);
    const QStringList targetBefore = describe(targetFolder);
    const FsResult moved = FileSystem::move(source, targetFolder + u'/' + targetName);
    const QStringList targetAfter = describe(targetFolder);
    if (acrossFileSystems) {
        FileSystem::removeRecursively(targetFolder);
    }

    QCOMPARE(moved.error, error);
    QCOMPARE(describe(source), sourceBefore);
    QCOMPARE(targetAfter, targetBefore);
}

void TestFileSystem::moveRefusesSpecialFilesAcrossFileSystems_data()
{
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<QString>("named");

    QTest::newRow("FIFO") << Sample::Fifo << u"item"_s;
    QTest::newRow("socket") << Sample::Socket << u"item"_s;
    QTest::newRow("FIFO deep in a folder") << Sample::FolderWithFifo << u"item/deeper/pipe"_s;
}

void TestFileSystem::moveRefusesSpecialFilesAcrossFileSystems()
{
    QFETCH(Sample, sample);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QString whyNot;
    const QString other = otherFileSystem(dir, whyNot);
    if (other.isEmpty()) {
        SKIP_WITHOUT_MOUNT(whyNot);
    }
    const QString source = dir.filePath(u"item"_s);
    buildSample(sample, source, dir.path());

    const QStringList before = describe(source);
    // Opening the FIFO for copying would block here with no writer.
    const FsResult moved = FileSystem::move(source, other + u"/moved"_s);
    const QStringList left = entries(other);
    FileSystem::removeRecursively(other);

    QVERIFY(!moved.ok());
    QVERIFY2(moved.message().contains(dir.filePath(named)), qPrintable(moved.message()));
    QCOMPARE(left, QStringList());
    QCOMPARE(describe(source), before);
}

void TestFileSystem::moveIntoFullFileSystemLeavesSourceWhole_data()
{
    QTest::addColumn<Sample>("sample");

    QTest::newRow("file larger than the disk") << Sample::LargeFile;
    QTest::newRow("folder filling the disk part way") << Sample::FolderFillingUp;
}

void TestFileSystem::moveIntoFullFileSystemLeavesSourceWhole()
{
    QFETCH(Sample, sample);
    TemporaryMount small(256 * 1024);
    if (!small.isMounted()) {
        SKIP_WITHOUT_MOUNT(small.whyNot());
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(u"item"_s);
    buildSample(sample, source, dir.path());

    const QStringList before = describe(source);
    const FsResult moved = FileSystem::move(source, small.path() + u"/moved"_s);
    QCOMPARE(moved.error, ENOSPC);
    QCOMPARE(entries(small.path()), QStringList());
    QCOMPARE(describe(source), before);
}

// ---- removal ----

void TestFileSystem::removesWithoutFollowingLinks_data()
{
    QTest::addColumn<Sample>("sample");

    QTest::newRow("file") << Sample::File;
    QTest::newRow("link to a folder") << Sample::LinkToFolder;
    QTest::newRow("dangling link") << Sample::DanglingLink;
    QTest::newRow("folder with links out of it") << Sample::Folder;
    QTest::newRow("folder with a FIFO") << Sample::FolderWithFifo;
}

void TestFileSystem::removesWithoutFollowingLinks()
{
    QFETCH(Sample, sample);
    QTemporaryDir dir;
    const QString outside = dir.filePath(u"outside"_s);
    makeFolder(outside);
    makeFile(outside + u"/target.txt"_s, "must survive");
    const QString item = dir.filePath(u"item"_s);
    buildSample(sample, item, outside);
    if (sample == Sample::Folder) {
        makeLink(outside, item + u"/sub/link-to-folder"_s);
        makeFolder(item + u"/sub/read-only"_s, 0755);
        makeFile(item + u"/sub/read-only/inside"_s, "x");
        QCOMPARE(::chmod(native(item + u"/sub/read-only"_s).constData(), 0500), 0);
    }

    const QStringList outsideBefore = describe(outside);
    const FsResult removed = FileSystem::removeRecursively(item);
    if (sample == Sample::Folder && ::geteuid() != 0) {
        // Without root a read-only folder keeps its entries; the rest is removed all the same.
        QCOMPARE(removed.error, EACCES);
        QVERIFY(removed.message().contains(u"read-only"_s));
        QCOMPARE(::chmod(native(item + u"/sub/read-only"_s).constData(), 0700), 0);
    } else {
        QVERIFY2(removed.ok(), qPrintable(removed.message()));
        QCOMPARE(FileSystem::kind(item), FileKind::Missing);
    }
    QCOMPARE(describe(outside), outsideBefore);

    QCOMPARE(FileSystem::removeRecursively(dir.filePath(u"missing"_s)).error, ENOENT);
}

// ---- atomic write ----

void TestFileSystem::writesAtomicallyWithExactMode_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");

    QTest::newRow("private") << 0022 << 0600;
    QTest::newRow("umask narrower than mode") << 0077 << 0644;
}

void TestFileSystem::writesAtomicallyWithExactMode()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state.json"_s);
    {
        UmaskGuard umaskGuard{mode_t(mask)};
        const FsResult written = FileSystem::writeAtomically(path, "{}", mode_t(mode));
        QVERIFY2(written.ok(), qPrintable(written.message()));
    }
    QCOMPARE(modeOf(path), mode_t(mode));
    QCOMPARE(contentOf(path), QByteArray("{}"));
    QCOMPARE(entries(dir.path()), QStringList{u"state.json"_s});
}

void TestFileSystem::writeReplacesAndRepeatsIdentically()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state.json"_s);
    makeFile(path, "old and longer than the new content", 0644);
    const QByteArray data = QByteArray(100000, 'n') + "\nend";

    QVERIFY(FileSystem::writeAtomically(path, data).ok());
    QCOMPARE(contentOf(path), data);
    QCOMPARE(modeOf(path), mode_t(0600));
    QVERIFY(FileSystem::writeAtomically(path, data).ok());
    QCOMPARE(contentOf(path), data);
    QCOMPARE(entries(dir.path()), QStringList{u"state.json"_s});

    // A folder where the file should be is not replaced, and no temporary stays behind.
    makeFolder(dir.filePath(u"folder"_s));
    makeFile(dir.filePath(u"folder/inside"_s), "kept");
    QCOMPARE(FileSystem::writeAtomically(dir.filePath(u"folder"_s), "x").error, EISDIR);
    QCOMPARE(contentOf(dir.filePath(u"folder/inside"_s)), QByteArray("kept"));
    QCOMPARE(FileSystem::writeAtomically(dir.filePath(u"absent/state.json"_s), "x").error, ENOENT);
    QCOMPARE(entries(dir.path()), (QStringList{u"folder"_s, u"state.json"_s}));
}

void TestFileSystem::failedWriteKeepsOldFile()
{
    TemporaryMount small(256 * 1024);
    if (!small.isMounted()) {
        SKIP_WITHOUT_MOUNT(small.whyNot());
    }
    const QString path = small.path() + u"/state.json"_s;
    makeFile(path, "old");

    const FsResult written = FileSystem::writeAtomically(path, QByteArray(1024 * 1024, 'n'));
    QCOMPARE(written.error, ENOSPC);
    QCOMPARE(contentOf(path), QByteArray("old"));
    QCOMPARE(entries(small.path()), QStringList{u"state.json"_s});
}

// ---- reading ----

void TestFileSystem::readsWholeFileOrTellsMissing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("file") << u"file"_s << true << false << QByteArray(200000, 'r');
    QTest::newRow("empty file") << u"empty"_s << true << false << QByteArray();
    QTest::newRow("missing") << u"missing"_s << false << true << QByteArray();
    QTest::newRow("below a file") << u"file/below"_s << false << true << QByteArray();
    QTest::newRow("folder") << u"folder"_s << false << false << QByteArray();
    QTest::newRow("FIFO, without blocking") << u"fifo"_s << false << false << QByteArray();
    if (::geteuid() != 0) {
        // Root reads it anyway, so only without root.
        QTest::newRow("no permission") << u"locked"_s << false << false << QByteArray();
    }
}

void TestFileSystem::readsWholeFileOrTellsMissing()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(bool, missing);
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    makeFile(dir.filePath(u"file"_s), QByteArray(200000, 'r'));
    makeFile(dir.filePath(u"empty"_s), {});
    makeFile(dir.filePath(u"locked"_s), "secret", 0000);
    makeFolder(dir.filePath(u"folder"_s));
    makeFifo(dir.filePath(u"fifo"_s));

    const ReadResult read = FileSystem::readAll(dir.filePath(name));
    QCOMPARE(read.ok(), ok);
    QCOMPARE(read.missing(), missing);
    QCOMPARE(read.data, data);
}

// ---- listing ----

void TestFileSystem::listsVisibleEntriesWithKinds()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"watched"_s);
    makeFolder(folder);
    makeFile(folder + u"/visible.txt"_s, "x");
    makeFile(folder + u"/.hidden"_s, "x");
    makeFolder(folder + u"/sub"_s);
    makeFile(folder + u"/sub/not-listed"_s, "x");
    makeFolder(folder + u"/.hidden-folder"_s);
    makeLink(folder + u"/sub"_s, folder + u"/link-to-folder"_s);
    makeLink(u"nowhere"_s, folder + u"/dangling"_s);
    makeFifo(folder + u"/pipe"_s);
    const QByteArray latin1Name = "caf\xe9.txt";
    const QByteArray latin1Path = native(folder) + '/' + latin1Name;
    const int fd = ::open(latin1Path.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    DirectoryReader reader(folder);
    QVERIFY2(reader.isOpen(), qPrintable(reader.status().message()));
    std::map<QByteArray, FileKind> found;
    DirectoryReader::Entry entry;
    while (reader.next(entry)) {
        QVERIFY(found.emplace(entry.name.toByteArray(), entry.kind).second);
    }
    QVERIFY(reader.status().ok());

    const std::map<QByteArray, FileKind> expected = {
        {"visible.txt", FileKind::File},
        {"sub", FileKind::Directory},
        {"link-to-folder", FileKind::Symlink},
        {"dangling", FileKind::Symlink},
        {"pipe", FileKind::Other},
        {latin1Name, FileKind::File},
    };
    QCOMPARE(found, expected);
    // The name comes back as the bytes it is, and is not turned into some other name.
    QVERIFY(!FileSystem::pathFromNative(latin1Path));
    // QTemporaryDir cannot name it to remove it.
    QCOMPARE(::unlink(latin1Path.constData()), 0);
}

void TestFileSystem::listingGivesBirthTime()
{
    QTemporaryDir dir;
    const auto before = std::chrono::system_clock::now();
    makeFile(dir.filePath(u"new.txt"_s), "x");
    const auto after = std::chrono::system_clock::now();

    DirectoryReader reader(dir.path());
    DirectoryReader::Entry entry;
    QVERIFY(reader.next(entry));
    QCOMPARE(entry.name, QByteArrayView("new.txt"));
    const std::optional<Timestamp> born = reader.birthTime(entry);
    if (!born) {
        QSKIP("the file system of the temporary folder keeps no creation times");
    }
    // The file system's clock ticks coarsely, so allow a little on either side.
    using namespace std::chrono;
    QVERIFY(*born >= floor<milliseconds>(before) - seconds(1));
    QVERIFY(*born <= ceil<milliseconds>(after) + seconds(1));
    // Changing the file later does not change when it was born.
    makeFile(dir.filePath(u"new.txt"_s), "changed");
    QCOMPARE(reader.birthTime(entry), born);
    QVERIFY(!reader.next(entry));
}

void TestFileSystem::listingOfMissingFolderFails()
{
    QTemporaryDir dir;
    makeFile(dir.filePath(u"file"_s), "x");

    DirectoryReader missing(dir.filePath(u"missing"_s));
    QVERIFY(!missing.isOpen());
    QCOMPARE(missing.status().error, ENOENT);
    DirectoryReader::Entry entry;
    QVERIFY(!missing.next(entry));

    DirectoryReader notAFolder(dir.filePath(u"file"_s));
    QCOMPARE(notAFolder.status().error, ENOTDIR);
}

EPHEMORA_MOUNTING_TEST_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
