// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/FreedesktopTrash.h"

#include "core/desktop/Clock.h"
#include "core/files/FileSystemPrivate.h"
#include "core/files/PathNames.h"

#include <QDir>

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
        struct stat st {};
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
        struct stat st {};
        if (!statPath(parent, st) || st.st_dev != device) {
            break;
        }
        folder = parent;
    }
    return folder;
}

// "name-1.ext", or "name-1" for a name without an extension.
QString numberedName(const QString& name, int number)
{
    const QStringView extension = PathNames::extension(name);
    QString numbered = PathNames::baseName(name).toString();
    numbered += u'-';
    numbered += QString::number(number);
    if (!extension.isEmpty()) {
        numbered += u'.';
        numbered += extension;
    }
    return numbered;
}

// A per-user trash folder on a shared mount: a real folder owned by us, created private when
// missing. Anything else (a link, a file, someone else's folder) is refused.
bool ownPrivateFolder(const QString& path)
{
    const auto native = FileSystem::nativePath(path);
    if (!native) {
        return false;
    }
    struct stat st {};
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
    struct stat st {};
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
    struct tm local {};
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

FreedesktopTrash::FreedesktopTrash(QString dataHome, const Clock& clock)
    : m_dataHome(std::move(dataHome))
    , m_clock(clock)
{
}

QString FreedesktopTrash::homeTrashDirectory() const
{
    return joined(m_dataHome, u"Trash"_s);
}

FsResult FreedesktopTrash::trash(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) {
        return FsResult::failure(EINVAL, u"not an absolute path: "_s + path);
    }
    const QString source = QDir::cleanPath(path);
    if (source == u"/"_s) {
        return FsResult::failure(EINVAL, u"cannot trash the root folder"_s);
    }
    struct stat st {};
    if (!lstatPath(source, st)) {
        return FsResult::fromErrno(u"cannot trash "_s + source);
    }

    // The folder's device, not the item's: a mount point being trashed lives in its parent.
    const QString parent = PathNames::parentPath(source);
    struct stat parentSt {};
    if (!statPath(parent, parentSt)) {
        return FsResult::fromErrno(u"cannot trash "_s + source);
    }

    const QString home = homeTrashDirectory();
    const std::optional<dev_t> homeDevice = deviceOfNearestExisting(home);
    if (!homeDevice || *homeDevice != parentSt.st_dev) {
        const QString top = topDirectoryOf(parent, parentSt.st_dev);
        if (const auto trashDirectory = topDirectoryTrash(top)) {
            const QString relative = top == u"/"_s ? source.mid(1) : source.mid(top.size() + 1);
            return trashInto(*trashDirectory, source, relative);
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
    return trashInto(home, source, source);
}

FsResult FreedesktopTrash::trashInto(const QString& trashDirectory, const QString& source,
                                     const QString& infoPath) const
{
    // infoPath is the source itself or its tail below a top directory, so it is as sound a
    // name as the source.
    if (!FileSystem::nativePath(source)) {
        return FsResult::failure(EINVAL, u"cannot name "_s + source);
    }
    const QByteArray contents = "[Trash Info]\nPath=" + escapedPath(infoPath.toUtf8()) +
                                "\nDeletionDate=" + deletionDate(m_clock.now()) + '\n';

    const QString name = PathNames::lastComponent(source);
    const QString infoFolder = joined(trashDirectory, u"info"_s);
    const QString filesFolder = joined(trashDirectory, u"files"_s);

    for (int number = 0; number <= maxNumberedNames; ++number) {
        const QString candidate = number == 0 ? name : numberedName(name, number);
        const QString infoFile = joined(infoFolder, candidate + u".trashinfo"_s);
        const auto nativeInfoFile = FileSystem::nativePath(infoFile);
        if (!nativeInfoFile) {
            return FsResult::failure(EINVAL, u"cannot name "_s + infoFile);
        }

        // The info file comes first and only if the name is free: that claims the name.
        FileSystemDetail::Fd info(::open(nativeInfoFile->constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
        if (!info.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return FsResult::fromErrno(u"cannot create "_s + infoFile);
        }
        if (!FileSystemDetail::writeAll(info.get(), contents.constData(), contents.size()) ||
            !info.close()) {
            const FsResult failed = FsResult::fromErrno(u"cannot write "_s + infoFile);
            info.reset();
            ::unlink(nativeInfoFile->constData());
            return failed;
        }

        const QString target = joined(filesFolder, candidate);
        if (FileSystem::exists(target)) {
            ::unlink(nativeInfoFile->constData());
            continue;
        }
        const FsResult moved = FileSystem::move(source, target);
        if (moved.ok()) {
            return moved;
        }
        ::unlink(nativeInfoFile->constData());
        if (moved.error == EEXIST && FileSystem::exists(target)) {
            continue; // taken between our check and the move
        }
        QString detail = u"cannot move "_s + source + u" to the trash "_s + trashDirectory;
        if (!moved.detail.isEmpty()) {
            detail += u" ("_s + moved.detail + u')';
        }
        return FsResult::failure(moved.error, detail);
    }
    return FsResult::failure(EEXIST, u"no free name in the trash "_s + trashDirectory);
}
