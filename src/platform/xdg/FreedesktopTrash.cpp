// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/FreedesktopTrash.h"

#include "core/files/NumberedNames.h"
#include "core/files/OpenedEntry.h"
#include "core/files/PathNames.h"
#include "core/files/TemporaryJournal.h"
#include "core/model/Clock.h"

#include <QDir>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// More numbered names than anyone keeps in one trash; past this we give up rather than spin.
constexpr int maxNumberedNames = 100000;

bool lstatPath(const QString& path, struct stat& st)
{
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        errno = EINVAL;
        return false;
    }
    return ::lstat(native->constData(), &st) == 0;
}

bool statPath(const QString& path, struct stat& st)
{
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        errno = EINVAL;
        return false;
    }
    return ::stat(native->constData(), &st) == 0;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The device of the path, or of its nearest existing ancestor when it does not exist yet
// (a home trash that has never been used).
std::optional<dev_t> deviceOfNearestExisting(QString path)
{
    for (;;) {
        struct stat st = {};
        if (statPath(path, st)) {
            return st.st_dev;
        }
        if (path == u"/"_s) {
            return std::nullopt;
        }
        path = PathNames::parentPath(path);
    }
}

// The top folder of the mount that holds folder: walk up while the device stays the same.
QString topDirectoryOf(QString folder, dev_t device)
{
    while (folder != u"/"_s) {
        const QString parent = PathNames::parentPath(folder);
        struct stat st = {};
        if (!statPath(parent, st) || st.st_dev != device) {
            break;
        }
        folder = parent;
    }
    return folder;
}

// A per-user trash folder on a shared mount: a real folder owned by us, created private when
// missing. Anything else (a link, a file, someone else's folder) is refused.
bool ownPrivateFolder(const QString& path)
{
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        return false;
    }
    struct stat st = {};
    if (::lstat(native->constData(), &st) != 0) {
        if (errno != ENOENT) {
            return false;
        }
        if (::mkdir(native->constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (::lstat(native->constData(), &st) != 0) {
            return false;
        }
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// files/ and info/ inside a trash folder, created private when missing; both must be real
// folders, so that nothing we write is sent through a link.
FsResult prepareSubfolders(const QString& trashDirectory)
{
    for (const QString& name : {u"files"_s, u"info"_s}) {
        const QString sub = joined(trashDirectory, name);
        if (!FileSystem::exists(sub)) {
            if (FsResult made = FileSystem::createDirectories(sub, 0700); !made.ok()) {
                return FsResult::failure(made.error, u"cannot create the trash folder "_s + sub);
            }
        }
        if (!FileSystem::isDirectory(sub)) {
            return FsResult::failure(ENOTDIR, u"the trash folder "_s + sub + u" is not a folder"_s);
        }
    }
    return FsResult::success();
}

// $topdir/.Trash/$uid when $topdir/.Trash is a real sticky folder, else $topdir/.Trash-$uid.
std::optional<QString> topDirectoryTrash(const QString& topDirectory)
{
    const QString uid = QString::number(::getuid());
    const QString shared = joined(topDirectory, u".Trash"_s);
    struct stat st = {};
    if (lstatPath(shared, st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString own = joined(shared, uid);
        if (ownPrivateFolder(own) && prepareSubfolders(own).ok()) {
            return own;
        }
    }
    const QString own = joined(topDirectory, u".Trash-"_s + uid);
    if (ownPrivateFolder(own) && prepareSubfolders(own).ok()) {
        return own;
    }
    return std::nullopt;
}

// Local time, as the trash info format wants it: YYYY-MM-DDThh:mm:ss.
QByteArray deletionDate(Timestamp now)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    const time_t time = static_cast<time_t>(seconds.time_since_epoch().count());
    struct tm local = {};
    localtime_r(&time, &local);
    char text[32];
    const size_t length = strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return QByteArray(text, static_cast<qsizetype>(length));
}

// The path's bytes with everything but unreserved characters and "/" percent-escaped.
QByteArray escapedPath(const QByteArray& nativePath)
{
    return nativePath.toPercentEncoding("/!*'()");
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString dataHome, const Clock& clock, TemporaryJournal* journal)
    : m_dataHome(std::move(dataHome))
    , m_clock(clock)
    , m_journal(journal)
{
}

QString FreedesktopTrash::homeTrashDirectory() const
{
    return joined(m_dataHome, u"Trash"_s);
}

FsResult FreedesktopTrash::trash(const QString& path, TrashedEntry* where)
{
    // The path as it stands: no link on it is followed, and one that is not in standard form is
    // refused rather than tidied into the name of some other file.
    OpenedEntry source;
    if (FsResult opened = OpenedEntry::open(path, source); !opened.ok()) {
        return opened;
    }
    struct stat st = {};
    if (FsResult looked = source.status(st); !looked.ok()) {
        return looked;
    }
    // The folder's device, not the item's: a mount point being trashed lives in its parent.
    struct stat parentSt = {};
    if (::fstat(source.folder(), &parentSt) != 0) {
        return FsResult::fromErrno(u"cannot trash "_s + path);
    }
    const QString parent = PathNames::parentPath(path);

    const QString home = homeTrashDirectory();
    const std::optional<dev_t> homeDevice = deviceOfNearestExisting(home);
    if (!homeDevice || *homeDevice != parentSt.st_dev) {
        const QString top = topDirectoryOf(parent, parentSt.st_dev);
        if (const auto trashDirectory = topDirectoryTrash(top)) {
            const QString relative = top == u"/"_s ? path.mid(1) : path.mid(top.size() + 1);
            return trashInto(*trashDirectory, source, relative, where);
        }
        // No trash of our own on that mount: the home trash takes it, copied across.
    }

    if (!FileSystem::exists(home)) {
        if (FsResult made = FileSystem::createDirectories(home, 0700); !made.ok()) {
            return FsResult::failure(made.error, u"cannot create the trash folder "_s + home);
        }
    }
    if (!FileSystem::isDirectory(home)) {
        return FsResult::failure(ENOTDIR, u"the trash folder "_s + home + u" is not a folder"_s);
    }
    if (FsResult prepared = prepareSubfolders(home); !prepared.ok()) {
        return prepared;
    }
    return trashInto(home, source, path, where);
}

FsResult FreedesktopTrash::restore(const TrashedEntry& entry, const QString& path,
                                   QString* placedAt)
{
    // Only what lies in a trash's "files" folder, with its info file beside in "info".
    const QString files = PathNames::parentPath(entry.file);
    const QString trashDirectory = PathNames::parentPath(files);
    if (!PathNames::isStandard(entry.file) || PathNames::lastComponent(files) != u"files"_s ||
        entry.info != joined(trashDirectory, u"info/"_s) + PathNames::lastComponent(entry.file) +
                          u".trashinfo"_s) {
        return FsResult::failure(EINVAL, u"not an entry of a trash: "_s + entry.file);
    }
    OpenedEntry source;
    if (FsResult opened = OpenedEntry::openFollowingFolders(entry.file, source); !opened.ok()) {
        return opened;
    }
    if (FsResult moved = FileSystem::moveBack(source, path, placedAt, m_journal); !moved.ok()) {
        return moved;
    }
    // Out of the trash: its info file goes with it.
    FileSystem::removeRecursively(entry.info);
    return FsResult::success();
}

FsResult FreedesktopTrash::trashInto(const QString& trashDirectory, const OpenedEntry& source,
                                     const QString& infoPath, TrashedEntry* where) const
{
    const QByteArray contents = "[Trash Info]\nPath=" + escapedPath(infoPath.toUtf8()) +
                                "\nDeletionDate=" + deletionDate(m_clock.now()) + '\n';

    const QString name = PathNames::lastComponent(source.path());
    const QString infoFolder = joined(trashDirectory, u"info"_s);
    const QString filesFolder = joined(trashDirectory, u"files"_s);
    constexpr qsizetype infoSuffixBytes = sizeof(".trashinfo") - 1;

    for (int number = 0; number <= maxNumberedNames; ++number) {
        // Short enough that its info file's name fits too.
        const QString candidate = NumberedNames::candidate(name, number, infoSuffixBytes);
        const QString infoFile = joined(infoFolder, candidate + u".trashinfo"_s);

        // The info file comes first and only if the name is free: that claims the name. It is
        // written down in the journal before it is made, so that after a crash before the move
        // it is known to be ours and never left describing a file that is not there.
        const std::optional<QByteArray> infoNative = FileSystem::nativePath(infoFile);
        if (!infoNative) {
            return FsResult::failure(EINVAL, u"cannot trash "_s + source.path());
        }
        if (m_journal) {
            if (FsResult noted = m_journal->add(*infoNative); !noted.ok()) {
                return noted;
            }
        }
        const auto settled = qScopeGuard([&] {
            if (m_journal) {
                m_journal->remove(*infoNative);
            }
        });
        const FsResult claimed = FileSystem::writeNewFile(infoFile, contents, 0600);
        if (claimed.error == EEXIST) {
            continue;
        }
        if (!claimed.ok()) {
            return claimed;
        }
        const auto unclaim = [&] { ::unlink(infoNative->constData()); };

        const QString target = joined(filesFolder, candidate);
        if (FileSystem::exists(target)) {
            unclaim();
            continue;
        }
        bool complete = false;
        const FsResult moved = FileSystem::moveEntry(source, target, &complete, m_journal);
        if (moved.ok()) {
            if (where) {
                *where = {target, infoFile};
            }
            return moved;
        }
        QString detail = u"cannot move "_s + source.path() + u" to the trash "_s + trashDirectory;
        if (!moved.detail.isEmpty()) {
            detail += u" ("_s + moved.detail + u')';
        }
        // A whole copy in the trash keeps its info file, so that it can be restored and
        // emptied like any other, even if the source could not be fully removed.
        if (complete) {
            return FsResult::failure(moved.error, detail);
        }
        unclaim();
        if (moved.error == EEXIST && FileSystem::exists(target)) {
            continue; // taken between our check and the move
        }
        return FsResult::failure(moved.error, detail);
    }
    return FsResult::failure(EEXIST, u"no free name in the trash "_s + trashDirectory);
}
