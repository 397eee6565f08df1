// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/base/Log.h"
#include "core/files/FileSystem.h"
#include "core/files/FileSystemPrivate.h"
#include "core/files/MountPoints.h"
#include "core/files/NumberedNames.h"
#include "core/files/OpenedEntry.h"
#include "core/files/PathNames.h"
#include "core/files/TemporaryJournal.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace FileSystemDetail;

namespace {

FsResult cannotMove(const OpenedEntry& source, const QString& target)
{
    return FsResult::fromErrno(u"cannot move "_s + source.path() + u" to "_s + target);
}

// What would make a move across file systems fail or leave two copies, found before copying.
FsResult checkMovable(const OpenedEntry& source, const struct stat& st, int toFolder,
                      const SplitPath& to, const QString& target)
{
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return FsResult::failure(EOPNOTSUPP, u"cannot copy the special file "_s + source.path() +
                                                 u" to another file system"_s);
    }
    // A source that cannot be removed afterwards would leave two copies: refused up front.
    if (FsResult removable =
            checkRemovable(source.folder(), source.nameData(), st, source.nativePath());
        !removable.ok()) {
        return removable;
    }
    // Refused before any copying; the final rename refuses it again if one appears meanwhile.
    struct stat existing = {};
    if (::fstatat(toFolder, to.name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return FsResult::failure(EEXIST, u"cannot move "_s + source.path() + u" to "_s + target);
    }
    return FsResult::success();
}

void discardCopy(int toFolder, const SplitPath& to, const QByteArray& name)
{
    removeAt(toFolder, name.constData(), to.folder + '/' + name, true);
}

QByteArray pathIn(const SplitPath& to, const QByteArray& name)
{
    return to.folder == "/" ? '/' + name : to.folder + '/' + name;
}

// Notes the temporary in the journal before it is made, and strikes it out once it is gone;
// without a journal, temporaries go unrecorded.
FsResult noteTemporary(TemporaryJournal* journal, const QByteArray& path)
{
    return journal ? journal->add(path) : FsResult::success();
}

void strikeTemporary(TemporaryJournal* journal, const QByteArray& path)
{
    if (journal) {
        journal->remove(path);
    }
}

// Copies the source under a hidden name of the target's folder; temporary receives the name,
// which the journal holds until the caller strikes it out. On failure nothing of the copy is
// left, and nothing in the journal.
FsResult copyToTemporary(const OpenedEntry& source, const struct stat& st, int toFolder,
                         const SplitPath& to, TemporaryJournal* journal, QByteArray& temporary,
                         CopiedEntries& copied)
{
    FsResult result =
        FsResult::failure(EEXIST, u"no free temporary name beside "_s + shown(pathIn(to, to.name)));
    bool created = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = randomName(".ephemora-move-");
        struct stat existing = {};
        if (::fstatat(toFolder, temporary.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            continue; // the journal must never name what is not ours
        }
        if (FsResult noted = noteTemporary(journal, pathIn(to, temporary)); !noted.ok()) {
            return noted;
        }
        copied.clear();
        result = copyAt(source.folder(), source.nameData(), st, toFolder, temporary.constData(),
                        source.nativePath(), copied, created);
        if (result.ok()) {
            return result;
        }
        if (created || result.error != EEXIST) {
            break;
        }
        strikeTemporary(journal, pathIn(to, temporary));
    }
    if (created) {
        discardCopy(toFolder, to, temporary);
    }
    strikeTemporary(journal, pathIn(to, temporary));
    return result;
}

// Renames the finished copy to its name and flushes the folder; on failure the copy goes.
FsResult putInPlace(const OpenedEntry& source, int toFolder, const SplitPath& to,
                    const QByteArray& temporary, const QString& target)
{
    if (::renameat2(toFolder, temporary.constData(), toFolder, to.name.constData(),
                    RENAME_NOREPLACE) != 0) {
        const FsResult failed = cannotMove(source, target);
        discardCopy(toFolder, to, temporary);
        return failed;
    }
    if (::fsync(toFolder) != 0) {
        // The copy may not survive a crash while the source still exists: keep the source.
        const FsResult failed = FsResult::fromErrno(u"cannot flush the folder of "_s + target);
        discardCopy(toFolder, to, to.name);
        return failed;
    }
    return FsResult::success();
}

// Removes from the source exactly what was copied; what appeared or changed meanwhile stays.
FsResult removeWhatWasCopied(const OpenedEntry& source, const CopiedEntries& copied,
                             const QString& target)
{
    qsizetype kept = 0;
    const FsResult removed =
        removeCopiedAt(source.folder(), source.nameData(), source.nativePath(), copied, kept);
    if (kept > 0) {
        Log::write(u"Ephemora left %1 entries at %2 that appeared or changed while it was moved"_s
                       .arg(kept)
                       .arg(source.path()));
    }
    if (!removed.ok()) {
        return FsResult::failure(removed.error, u"copied "_s + source.path() + u" to "_s + target +
                                                    u" but "_s + removed.detail);
    }
    return FsResult::success();
}

// Copy, flush, rename into place, and only then remove from the source exactly what was
// copied: an entry that appears or changes at the source meanwhile is never removed with it.
FsResult moveAcrossFileSystems(const OpenedEntry& source, int toFolder, const SplitPath& to,
                               const QString& target, bool* targetComplete,
                               TemporaryJournal* journal)
{
    struct stat st = {};
    if (FsResult looked = source.status(st); !looked.ok()) {
        return looked;
    }
    if (FsResult movable = checkMovable(source, st, toFolder, to, target); !movable.ok()) {
        return movable;
    }
    CopiedEntries copied;
    QByteArray temporary;
    if (FsResult result = copyToTemporary(source, st, toFolder, to, journal, temporary, copied);
        !result.ok()) {
        return result;
    }
    const FsResult placed = putInPlace(source, toFolder, to, temporary, target);
    strikeTemporary(journal, pathIn(to, temporary));
    if (!placed.ok()) {
        return placed;
    }
    if (targetComplete) {
        *targetComplete = true;
    }
    return removeWhatWasCopied(source, copied, target);
}

} // namespace

FsResult FileSystem::moveEntry(const OpenedEntry& source, const QString& target,
                               bool* targetComplete, TemporaryJournal* journal)
{
    if (targetComplete) {
        *targetComplete = false;
    }
    OpenedEntry to;
    if (FsResult opened = OpenedEntry::openFollowingFolders(target, to); !opened.ok()) {
        return opened;
    }
    return moveEntry(source, to, targetComplete, journal);
}

FsResult FileSystem::moveEntry(const OpenedEntry& source, const OpenedEntry& target,
                               bool* targetComplete, TemporaryJournal* journal)
{
    if (targetComplete) {
        *targetComplete = false;
    }
    // A rename would carry a file system mounted inside along, a copy would empty it.
    if (const std::optional<QByteArray> mount = MountPoints::atOrBelow(source.nativePath())) {
        return FsResult::failure(EBUSY, u"cannot move "_s + source.path() +
                                            u": another file system is mounted at "_s +
                                            shown(*mount));
    }
    // Never replaces: an existing target makes this fail with EEXIST.
    if (::renameat2(source.folder(), source.nameData(), target.folder(), target.nameData(),
                    RENAME_NOREPLACE) == 0) {
        if (targetComplete) {
            *targetComplete = true;
        }
        return FsResult::success();
    }
    if (errno != EXDEV) {
        return cannotMove(source, target.path());
    }
    SplitPath to;
    if (FsResult result = splitPath(target.path(), to); !result.ok()) {
        return result;
    }
    return moveAcrossFileSystems(source, target.folder(), to, target.path(), targetComplete,
                                 journal);
}

FsResult FileSystem::moveBack(const OpenedEntry& source, const QString& wanted, QString* placedAt,
                              TemporaryJournal* journal)
{
    OpenedEntry target;
    if (FsResult opened = OpenedEntry::openMakingFolders(wanted, target); !opened.ok()) {
        return opened;
    }
    const QString name = PathNames::lastComponent(wanted);
    // More numbered names than any folder holds; past this we give up rather than spin.
    for (qint64 number = 0; number <= 100000; ++number) {
        const OpenedEntry candidate =
            number == 0 ? target : target.sibling(NumberedNames::candidate(name, number));
        bool complete = false;
        const FsResult moved = moveEntry(source, candidate, &complete, journal);
        if (moved.ok() || complete) {
            if (placedAt) {
                *placedAt = candidate.path();
            }
            return moved;
        }
        if (moved.error != EEXIST) {
            return moved;
        }
    }
    return FsResult::failure(EEXIST, u"no free name beside "_s + wanted);
}

FsResult FileSystem::move(const QString& source, const QString& target)
{
    OpenedEntry entry;
    if (FsResult opened = OpenedEntry::openFollowingFolders(source, entry); !opened.ok()) {
        return FsResult::failure(opened.error, u"cannot move "_s + source + u" to "_s + target);
    }
    return moveEntry(entry, target);
}
