// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file operations that dispose of people's files, against what can happen around them: a
// file saved at the item's path while it is copied, a folder on the path swapped for a link,
// trees deeper than any descriptor limit, a file system mounted inside.

#include "FileTrees.h"
#include "LogCapture.h"
#include "TemporaryMount.h"
#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"
#include "core/files/MountPoints.h"
#include "core/files/OpenedEntry.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Installs a copy observer for the length of a test.
class CopyObserverScope {
public:
    explicit CopyObserverScope(FileSystemDetail::CopyObserver observer)
    {
        FileSystemDetail::setCopyObserver(std::move(observer));
    }
    ~CopyObserverScope() { FileSystemDetail::setCopyObserver({}); }
    CopyObserverScope(const CopyObserverScope&) = delete;
    CopyObserverScope& operator=(const CopyObserverScope&) = delete;
};

// Lowers the soft limit of open descriptors for the length of a test.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    struct rlimit m_saved = {};
};

// A program saving a document: a new file beside it, renamed over the old one.
void saveOver(const QString& path, const QByteArray& content)
{
    const QString temporary = path + u".saving"_s;
    makeFile(temporary, content);
    QCOMPARE(::rename(native(temporary).constData(), native(path).constData()), 0);
}

void appendTo(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(content), content.size());
}

// A chain of folders "d/d/d/..." below folder, deeper than PATH_MAX allows to name, with a
// file at the bottom. Built and measured with *at() calls only.
void makeDeepChain(const QString& folder, int depth)
{
    int current = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(current >= 0);
    for (int level = 0; level < depth; ++level) {
        QCOMPARE(::mkdirat(current, "d", 0755), 0);
        const int next = ::openat(current, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(current);
        QVERIFY(next >= 0);
        current = next;
    }
    const int file = ::openat(current, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, "deep", 4), ssize_t(4));
    ::close(file);
    ::close(current);
}

// How many "d" folders lie below folder, and whether the bottom file is there; -1 if folder
// cannot be opened.
int chainDepth(const QString& folder, bool& bottomFound)
{
    int current = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (current < 0) {
        return -1;
    }
    int depth = 0;
    for (;;) {
        const int next = ::openat(current, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            struct stat st = {};
            bottomFound = ::fstatat(current, "bottom.txt", &st, 0) == 0;
            ::close(current);
            return depth;
        }
        ::close(current);
        current = next;
        ++depth;
    }
}

enum class Meanwhile {
    SavedOverTheFile,
    NewFileInTheFolder,
    NewFileInASubFolder,
    FileAppendedInPlace
};

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestSafeMoves : public QObject {
    Q_OBJECT

private slots:
    void crossFileSystemMoveRemovesOnlyWhatItCopied_data();
    void crossFileSystemMoveRemovesOnlyWhatItCopied();
    void unremovableSourceIsRefusedBeforeCopying_data();
    void unremovableSourceIsRefusedBeforeCopying();

    void deepTreesNeedFewDescriptors_data();
    void deepTreesNeedFewDescriptors();
    void removalNeverEntersAMountedFileSystem();
    void bindMountInsideIsNeverEnteredNorMoved_data();
    void bindMountInsideIsNeverEnteredNorMoved();
    void ownTreesLoseTheirReadOnlyFolders();
    void ownTreeFolderSwappedForALinkLeavesItsTargetAlone();

    void openedEntryRefusesLinksOnThePath_data();
    void openedEntryRefusesLinksOnThePath();
    void resolveFoldersKeepsTheEntryItself();
    void removeTemporariesTakesOnlyThoseNames();

private:
    // A fresh folder on another file system than the temporary folder, or empty with the
    // reason.
    QString otherFileSystem(QString& whyNot);

    std::unique_ptr<TemporaryMount> m_otherMount;
    int m_otherFolders = 0;
};

QString TestSafeMoves::otherFileSystem(QString& whyNot)
{
    if (!m_otherMount) {
        m_otherMount = std::make_unique<TemporaryMount>(64 * 1024 * 1024);
    }
    if (!m_otherMount->isMounted()) {
        whyNot = m_otherMount->whyNot();
        return {};
    }
    const QString folder = m_otherMount->path() + u"/to-"_s + QString::number(++m_otherFolders);
    makeFolder(folder, 0777);
    return folder;
}

void TestSafeMoves::crossFileSystemMoveRemovesOnlyWhatItCopied_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("moves");

    QTest::newRow("the file is saved over while it is copied")
        << Meanwhile::SavedOverTheFile << true;
    QTest::newRow("a file is written into the folder while it is copied")
        << Meanwhile::NewFileInTheFolder << true;
    QTest::newRow("a file is written into a sub-folder not yet copied")
        << Meanwhile::NewFileInASubFolder << true;
    QTest::newRow("the file grows while it is copied") << Meanwhile::FileAppendedInPlace << false;
}

void TestSafeMoves::crossFileSystemMoveRemovesOnlyWhatItCopied()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, moves);
    QString whyNot;
    const QString to = otherFileSystem(whyNot);
    if (to.isEmpty()) {
        SKIP_WITHOUT_MOUNT(whyNot);
    }
    QTemporaryDir dir;
    const bool folderItem = meanwhile == Meanwhile::NewFileInTheFolder;
    const QString item = dir.filePath(u"item"_s);
    // Written into whichever of the two sub-folders the copy has not entered yet.
    QString laterSub;
    if (meanwhile == Meanwhile::NewFileInASubFolder) {
        makeFolder(item);
        makeFolder(item + u"/one"_s);
        makeFile(item + u"/one/x.txt"_s, "x");
        makeFolder(item + u"/two"_s);
        makeFile(item + u"/two/y.txt"_s, "y");
    } else if (folderItem) {
        makeFolder(item);
        makeFile(item + u"/a.txt"_s, "a");
        makeFile(item + u"/b.txt"_s, "b");
    } else {
        makeFile(item, "the old text");
    }
    bool acted = false;
    const CopyObserverScope observer([&](const QByteArray& copiedPath) {
        if (acted) {
            return;
        }
        acted = true;
        switch (meanwhile) {
        case Meanwhile::SavedOverTheFile:
            saveOver(item, "the user's new text");
            break;
        case Meanwhile::NewFileInTheFolder:
            makeFile(item + u"/new.txt"_s, "written during the move");
            break;
        case Meanwhile::NewFileInASubFolder:
            laterSub = copiedPath.contains("/one/") ? u"two"_s : u"one"_s;
            makeFile(item + u'/' + laterSub + u"/new.txt"_s, "written during the move");
            break;
        case Meanwhile::FileAppendedInPlace:
            appendTo(item, " and more");
            break;
        }
    });
    LogCapture log;

    OpenedEntry source;
    QVERIFY(OpenedEntry::open(item, source).ok());
    const FsResult moved = FileSystem::moveEntry(source, to + u"/moved"_s);

    QVERIFY(acted);
    QCOMPARE(moved.ok(), moves);
    switch (meanwhile) {
    case Meanwhile::SavedOverTheFile:
        QCOMPARE(contentOf(to + u"/moved"_s), QByteArray("the old text"));
        QCOMPARE(contentOf(item), QByteArray("the user's new text"));
        QVERIFY(log.contains(u"Ephemora left 1 entries at "_s + item));
        break;
    case Meanwhile::NewFileInTheFolder:
        QCOMPARE(entries(to + u"/moved"_s), (QStringList{u"a.txt"_s, u"b.txt"_s}));
        QCOMPARE(entries(item), QStringList{u"new.txt"_s});
        QCOMPARE(contentOf(item + u"/new.txt"_s), QByteArray("written during the move"));
        QVERIFY(log.contains(u"Ephemora left 1 entries at "_s + item));
        break;
    case Meanwhile::NewFileInASubFolder:
        QCOMPARE(entries(to + u"/moved/"_s + laterSub),
                 QStringList{laterSub == u"one"_s ? u"x.txt"_s : u"y.txt"_s});
        QCOMPARE(entries(item), QStringList{laterSub});
        QCOMPARE(entries(item + u'/' + laterSub), QStringList{u"new.txt"_s});
        QVERIFY(log.contains(u"Ephemora left 1 entries at "_s + item));
        break;
    case Meanwhile::FileAppendedInPlace:
        QCOMPARE(moved.error, EAGAIN);
        QCOMPARE(contentOf(item), QByteArray("the old text and more"));
        QCOMPARE(entries(to), QStringList());
        break;
    }
}

void TestSafeMoves::unremovableSourceIsRefusedBeforeCopying_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("error");

    QTest::newRow("a read-only mount") << u"read-only mount"_s << EROFS;
    QTest::newRow("a folder without write permission") << u"read-only folder"_s << EACCES;
    QTest::newRow("a read-only folder inside the item") << u"read-only inside"_s << EACCES;
}

void TestSafeMoves::unremovableSourceIsRefusedBeforeCopying()
{
    QFETCH(QString, obstacle);
    QFETCH(int, error);
    QString whyNot;
    const QString to = otherFileSystem(whyNot);
    if (to.isEmpty()) {
        SKIP_WITHOUT_MOUNT(whyNot);
    }
    QTemporaryDir dir;
    QString item = dir.filePath(u"folder/item"_s);
    std::unique_ptr<TemporaryMount> readOnly;
    makeFolder(dir.filePath(u"folder"_s), 0777);
    if (obstacle == u"read-only mount"_s) {
        readOnly = std::make_unique<TemporaryMount>(1024 * 1024);
        item = readOnly->path() + u"/item"_s;
        makeFolder(item);
        makeFile(item + u"/inside.txt"_s, "x");
        QCOMPARE(::mount(nullptr, native(readOnly->path()).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                 0);
    } else {
        makeFolder(item);
        makeFile(item + u"/inside.txt"_s, "x");
        makeFolder(item + u"/sub"_s);
        makeFile(item + u"/sub/deeper.txt"_s, "y");
    }
    const QStringList before = describe(item);

    const int status = runUnprivileged(dir.path(), [&] {
        if (obstacle == u"read-only folder"_s) {
            ::chmod(native(dir.filePath(u"folder"_s)).constData(), 0555);
        } else if (obstacle == u"read-only inside"_s) {
            ::chmod(native(item + u"/sub"_s).constData(), 0555);
        }
        OpenedEntry source;
        if (!OpenedEntry::open(item, source).ok()) {
            return 2;
        }
        const FsResult moved = FileSystem::moveEntry(source, to + u"/moved"_s);
        ::chmod(native(dir.filePath(u"folder"_s)).constData(), 0777);
        ::chmod(native(item + u"/sub"_s).constData(), 0755);
        return moved.error == error ? 0 : 3;
    });
    if (status == -1) {
        QSKIP("cannot run as an ordinary user");
    }
    QCOMPARE(status, 0);
    QCOMPARE(entries(to), QStringList());
    QCOMPARE(describe(item), before);
}

void TestSafeMoves::deepTreesNeedFewDescriptors_data()
{
    QTest::addColumn<bool>("acrossFileSystems");

    QTest::newRow("removed") << false;
    QTest::newRow("moved to another file system") << true;
}

void TestSafeMoves::deepTreesNeedFewDescriptors()
{
    QFETCH(bool, acrossFileSystems);
    constexpr int depth = 3000;
    QTemporaryDir dir;
    const QString item = dir.filePath(u"deep"_s);
    makeFolder(item);
    makeDeepChain(item, depth);
    QString to;
    if (acrossFileSystems) {
        QString whyNot;
        to = otherFileSystem(whyNot);
        if (to.isEmpty()) {
            SKIP_WITHOUT_MOUNT(whyNot);
        }
    }

    FsResult result;
    {
        // Far fewer descriptors than levels: a walk holding one per level fails here.
        const DescriptorLimit limit(64);
        OpenedEntry source;
        QVERIFY(OpenedEntry::open(item, source).ok());
        result = acrossFileSystems ? FileSystem::moveEntry(source, to + u"/deep"_s)
                                   : FileSystem::removeEntry(source);
    }

    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(FileSystem::kind(item), FileKind::Missing);
    if (acrossFileSystems) {
        bool bottom = false;
        QCOMPARE(chainDepth(to + u"/deep"_s, bottom), depth);
        QVERIFY(bottom);
        QVERIFY(FileSystem::removeRecursively(to + u"/deep"_s).ok());
    }
}

void TestSafeMoves::removalNeverEntersAMountedFileSystem()
{
    QTemporaryDir dir;
    const QString item = dir.filePath(u"item"_s);
    makeFolder(item);
    makeFile(item + u"/own.txt"_s, "x");
    makeFolder(item + u"/mounted"_s);
    auto mounted = std::make_unique<TemporaryMount>(1024 * 1024, item + u"/mounted"_s);
    if (!mounted->isMounted()) {
        SKIP_WITHOUT_MOUNT(mounted->whyNot());
    }
    makeFile(item + u"/mounted/someone-elses.txt"_s, "must survive");

    const FsResult removed = FileSystem::removeRecursively(item);
    const QByteArray survivor = contentOf(item + u"/mounted/someone-elses.txt"_s);
    const bool ownGone = !QFile::exists(item + u"/own.txt"_s);
    mounted.reset();

    QCOMPARE(removed.error, EBUSY);
    QCOMPARE(survivor, QByteArray("must survive"));
    QVERIFY(ownGone);
}

void TestSafeMoves::bindMountInsideIsNeverEnteredNorMoved_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("mountIsTheItem");

    QTest::newRow("removed") << u"remove"_s << false;
    QTest::newRow("removed as our own tree") << u"remove own"_s << false;
    QTest::newRow("moved on the same disk") << u"move"_s << false;
    QTest::newRow("moved to another disk") << u"move across"_s << false;
    QTest::newRow("the item itself, removed") << u"remove"_s << true;
    QTest::newRow("the item itself, removed as our own tree") << u"remove own"_s << true;
    QTest::newRow("the item itself, moved to another disk") << u"move across"_s << true;
}

void TestSafeMoves::bindMountInsideIsNeverEnteredNorMoved()
{
    // A bind mount of another folder of the same disk has the same device number: only its
    // mount id tells it apart.
    QFETCH(QString, operation);
    QFETCH(bool, mountIsTheItem);
    QTemporaryDir dir;
    QString to = dir.path();
    if (operation == u"move across"_s) {
        QString whyNot;
        to = otherFileSystem(whyNot);
        if (to.isEmpty()) {
            SKIP_WITHOUT_MOUNT(whyNot);
        }
    }
    const QString other = dir.filePath(u"other"_s);
    makeFolder(other);
    makeFile(other + u"/theirs.txt"_s, "must survive");
    const QString item = dir.filePath(u"item"_s);
    makeFolder(item);
    makeFile(item + u"/own.txt"_s, "x");
    const QString mountPoint = mountIsTheItem ? item : item + u"/mounted"_s;
    if (!mountIsTheItem) {
        makeFolder(mountPoint);
    }
    // Read-only, so that a removal that entered it would have to make it writable first.
    QCOMPARE(::chmod(native(other).constData(), operation == u"remove own"_s ? 0555 : 0755), 0);
    auto bound = TemporaryMount::bind(other, mountPoint);
    if (!bound->isMounted()) {
        SKIP_WITHOUT_MOUNT(bound->whyNot());
    }
    struct stat before = {};
    QCOMPARE(::stat(native(other).constData(), &before), 0);

    OpenedEntry source;
    QVERIFY(OpenedEntry::open(item, source).ok());
    FsResult result;
    if (operation.startsWith(u"remove"_s)) {
        result = operation == u"remove own"_s ? FileSystem::removeOwnTree(item)
                                              : FileSystem::removeEntry(source);
    } else {
        result = FileSystem::moveEntry(source, to + u"/moved"_s);
    }
    const QByteArray survivor = contentOf(mountPoint + u"/theirs.txt"_s);
    const bool stillMounted = MountPoints::mountedAt(native(mountPoint));
    bound.reset();
    struct stat after = {};
    QCOMPARE(::stat(native(other).constData(), &after), 0);
    ::chmod(native(other).constData(), 0755);

    QCOMPARE(result.error, EBUSY);
    QCOMPARE(survivor, QByteArray("must survive"));
    QVERIFY(stillMounted);
    QCOMPARE(contentOf(other + u"/theirs.txt"_s), QByteArray("must survive"));
    QCOMPARE(after.st_mode, before.st_mode);
    if (operation.startsWith(u"move"_s)) {
        QCOMPARE(FileSystem::kind(to + u"/moved"_s), FileKind::Missing);
        QVERIFY(QFile::exists(item + u"/own.txt"_s));
    }
}

void TestSafeMoves::ownTreesLoseTheirReadOnlyFolders()
{
    QTemporaryDir dir;
    const QString entry = dir.filePath(u"Recovery/photos"_s);
    makeFolder(dir.filePath(u"Recovery"_s), 0700);
    makeFolder(entry);
    makeFolder(entry + u"/read-only"_s);
    makeFile(entry + u"/read-only/inside.jpg"_s, "x");

    const int status = runUnprivileged(dir.path(), [&] {
        ::chmod(native(entry + u"/read-only"_s).constData(), 0500);
        // Someone else's tree keeps what it cannot remove; our own is made writable first.
        const FsResult theirs = FileSystem::removeRecursively(entry);
        if (theirs.error != EACCES) {
            return 2;
        }
        const FsResult ours = FileSystem::removeOwnTree(entry);
        return ours.ok() ? 0 : 3;
    });
    if (status == -1) {
        QSKIP("cannot run as an ordinary user");
    }
    QCOMPARE(status, 0);
    QCOMPARE(FileSystem::kind(entry), FileKind::Missing);
}

void TestSafeMoves::ownTreeFolderSwappedForALinkLeavesItsTargetAlone()
{
    // A folder of an entry in the Recovery folder, swapped for a link to a folder outside it
    // right when the purge would make it writable: neither the link's target nor its mode nor
    // anything in it is touched.
    QTemporaryDir dir;
    const QString outside = dir.filePath(u"outside"_s);
    makeFolder(outside, 0755);
    makeFile(outside + u"/theirs.txt"_s, "must survive");
    QCOMPARE(::chmod(native(outside).constData(), 0500), 0);
    const QString entry = dir.filePath(u"Recovery/photos"_s);
    makeFolder(dir.filePath(u"Recovery"_s), 0700);
    makeFolder(entry);
    const QString readOnly = entry + u"/read-only"_s;
    makeFolder(readOnly);
    makeFile(readOnly + u"/inside.jpg"_s, "x");
    QCOMPARE(::chmod(native(readOnly).constData(), 0500), 0);
    const auto restore = qScopeGuard([&] {
        FileSystemDetail::setRemovalObserver({});
        ::chmod(native(outside).constData(), 0755);
        ::chmod(native(entry + u"/moved-away"_s).constData(), 0755);
    });
    FileSystemDetail::setRemovalObserver([&](const QByteArray& folder) {
        if (folder == native(readOnly)) {
            QCOMPARE(::rename(folder.constData(), native(entry + u"/moved-away"_s).constData()), 0);
            QCOMPARE(::symlink(native(outside).constData(), folder.constData()), 0);
        }
    });

    FileSystem::removeOwnTree(entry);
    struct stat st = {};
    QCOMPARE(::stat(native(outside).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0500));
    QCOMPARE(contentOf(outside + u"/theirs.txt"_s), QByteArray("must survive"));
}

void TestSafeMoves::openedEntryRefusesLinksOnThePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("walkFromRoot");

    // The kernel's own refusal (openat2), and our walk where openat2 is missing.
    for (const bool walk : {false, true}) {
        const char* way = walk ? ", walking from the root" : "";
        QTest::addRow("a plain path%s", way) << u"real/file.txt"_s << 0 << walk;
        QTest::addRow("the entry itself is a link%s", way) << u"real/link-to-file"_s << 0 << walk;
        QTest::addRow("a folder on the path is a link%s", way)
            << u"linked/file.txt"_s << ELOOP << walk;
        QTest::addRow("a link deeper on the path%s", way)
            << u"real/inner-link/other.txt"_s << ELOOP << walk;
        QTest::addRow("a link two folders up%s", way) << u"linked/sub/deep.txt"_s << ELOOP << walk;
        QTest::addRow("a missing folder%s", way) << u"absent/file.txt"_s << ENOENT << walk;
    }
    QTest::newRow("dot-dot on the path") << u"real/../real/file.txt"_s << EINVAL << false;
    QTest::newRow("a trailing separator") << u"real/file.txt/"_s << EINVAL << false;
    QTest::newRow("a repeated separator") << u"real//file.txt"_s << EINVAL << false;
}

void TestSafeMoves::openedEntryRefusesLinksOnThePath()
{
    QFETCH(QString, relative);
    QFETCH(int, error);
    QFETCH(bool, walkFromRoot);
    FileSystemDetail::setWalkingFromRootOnly(walkFromRoot);
    const auto restore = qScopeGuard([] { FileSystemDetail::setWalkingFromRootOnly(false); });
    QTemporaryDir dir;
    // The temporary folder itself may lie behind a link (/tmp on some systems).
    const QString base = *FileSystem::resolvePath(dir.path());
    makeFolder(base + u"/real"_s);
    makeFile(base + u"/real/file.txt"_s, "x");
    makeLink(u"file.txt"_s, base + u"/real/link-to-file"_s);
    makeFolder(base + u"/elsewhere"_s);
    makeFile(base + u"/elsewhere/file.txt"_s, "not this one");
    makeFile(base + u"/elsewhere/other.txt"_s, "nor this one");
    makeFolder(base + u"/elsewhere/sub"_s);
    makeFile(base + u"/elsewhere/sub/deep.txt"_s, "nor this one");
    makeLink(base + u"/elsewhere"_s, base + u"/linked"_s);
    makeLink(base + u"/elsewhere"_s, base + u"/real/inner-link"_s);

    OpenedEntry entry;
    const FsResult opened = OpenedEntry::open(base + u'/' + relative, entry);
    QCOMPARE(opened.error, error);
    if (error == 0) {
        struct stat st = {};
        QVERIFY(entry.status(st).ok());
        QCOMPARE(S_ISLNK(st.st_mode), relative.endsWith(u"link-to-file"_s));
    }
    // The same path through the folder cache.
    FolderCache cache;
    QCOMPARE(cache.open(base + u'/' + relative, entry).error, error);
}

void TestSafeMoves::resolveFoldersKeepsTheEntryItself()
{
    QTemporaryDir dir;
    const QString base = *FileSystem::resolvePath(dir.path());
    makeFolder(base + u"/disk"_s);
    makeLink(base + u"/disk"_s, base + u"/Downloads"_s);
    makeFile(base + u"/disk/file.txt"_s, "x");
    makeLink(u"file.txt"_s, base + u"/disk/link"_s);

    QCOMPARE(FileSystem::resolveFolders(base + u"/Downloads/file.txt"_s),
             std::optional<QString>(base + u"/disk/file.txt"_s));
    QCOMPARE(FileSystem::resolveFolders(base + u"/Downloads/link"_s),
             std::optional<QString>(base + u"/disk/link"_s));
    QCOMPARE(FileSystem::resolveFolders(base + u"/missing/file.txt"_s), std::nullopt);
}

void TestSafeMoves::removeTemporariesTakesOnlyThoseNames()
{
    // Only regular files of the generated form: a folder, a link or another name of that
    // beginning is someone else's.
    QTemporaryDir dir;
    makeFile(dir.filePath(u".ephemora-write-a1B2c3D4"_s), "half written");
    makeFile(dir.filePath(u".ephemora-write-abc"_s), "mine");
    makeFile(dir.filePath(u".ephemora-write-a1b2c3d4.bak"_s), "mine");
    makeFolder(dir.filePath(u".ephemora-write-e5f6g7h8"_s), 0500);
    makeFile(dir.filePath(u"target.txt"_s), "linked to");
    makeLink(dir.filePath(u"target.txt"_s), dir.filePath(u".ephemora-write-linklink"_s));
    makeFile(dir.filePath(u"state.json"_s), "[]");
    makeFile(dir.filePath(u"ephemora-write-not-hidden"_s), "mine");

    QCOMPARE(FileSystem::removeTemporaries(dir.path(), ".ephemora-write-"), 1);
    QCOMPARE(entries(dir.path()),
             (QStringList{u".ephemora-write-a1b2c3d4.bak"_s, u".ephemora-write-abc"_s,
                          u".ephemora-write-e5f6g7h8"_s, u".ephemora-write-linklink"_s,
                          u"ephemora-write-not-hidden"_s, u"state.json"_s, u"target.txt"_s}));
    QCOMPARE(contentOf(dir.filePath(u"target.txt"_s)), QByteArray("linked to"));
}

EPHEMORA_MOUNTING_TEST_MAIN(TestSafeMoves)
#include "tst_safemoves.moc"
