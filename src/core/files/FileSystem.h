// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>

class OpenedEntry;
class TemporaryJournal;

// What lies at a path, seen without following a symbolic link.
enum class FileKind { Missing, File, Directory, Symlink, Other };

// The outcome of a file operation: success, or an errno value with an optional detail.
struct FsResult {
    int error = 0;
    QString detail;

    bool ok() const { return error == 0; }
    // A one-line description for the log, such as "No space left on device".
    QString message() const;

    static FsResult success() { return {}; }
    static FsResult failure(int error, QString detail = {});
    static FsResult fromErrno(QString detail = {});
};

Q_DECLARE_METATYPE(FsResult)

struct ReadResult {
    QByteArray data;
    FsResult status;

    bool ok() const { return status.ok(); }
    // Nothing at the path: not the same as a file that is there but cannot be read.
    bool missing() const;
};

// File operations on absolute paths. None of them follows a symbolic link: a link is tested,
// moved, trashed or removed as the link itself, and a link inside a folder is never entered.
// Nor is a file system mounted inside a folder entered, moved or removed, a bind mount of a
// folder of the same disk included: such an operation fails with EBUSY.
namespace FileSystem {

// The bytes the kernel sees for a path; empty when the text cannot name a path faithfully: it
// is not absolute, holds a NUL character or has no UTF-8 form.
std::optional<QByteArray> nativePath(const QString& path);
// The text for bytes the kernel gave us; empty when they are not valid UTF-8, so that such a
// name is refused rather than turned into the name of another file.
std::optional<QString> pathFromNative(QByteArrayView bytes);

FileKind kind(const QString& path);
// What is at the path or, for a link, at its target: Missing for a dangling link.
FileKind kindFollowingLinks(const QString& path);
bool exists(const QString& path);      // anything at the path, a link included
bool isDirectory(const QString& path); // a real folder, not a link to one

// Creates the folder and any missing parents; new folders get exactly the given mode, whatever
// the umask. Folders that were there are left as they are (a link to a folder will do).
FsResult createDirectories(const QString& path, mode_t mode = 0700);

// Moves a file, folder or link to target, which must not exist; an existing target is never
// replaced (EEXIST). Across file systems the source is copied into a hidden name beside the
// target, flushed and renamed into place, and only then is exactly what was copied removed
// from the source: an entry that appears or changes there meanwhile stays (one log line says
// so). A source that could not be removed afterwards (a read-only mount, a folder we may not
// write) is refused before anything is copied, and on any failure during the copy the partial
// copy is removed and the source left whole. Special files (FIFOs, sockets, devices) are
// refused across file systems with EOPNOTSUPP. If the copy is in place but the source cannot
// be fully removed afterwards, the result is a failure whose detail says so, and
// *targetComplete (when given) is set: the target then holds it all.
// journal, when given, holds the name of the copy's temporary while it exists.
FsResult moveEntry(const OpenedEntry& source, const QString& target, bool* targetComplete = nullptr,
                   TemporaryJournal* journal = nullptr);
// The same with the target's folder opened already (many moves into one folder).
FsResult moveEntry(const OpenedEntry& source, const OpenedEntry& target,
                   bool* targetComplete = nullptr, TemporaryJournal* journal = nullptr);
// The same for a path whose folders may be reached through links (our own data files).
FsResult move(const QString& source, const QString& target);
// Moves source back to wanted, where it once was: folders on the way that are gone are made
// again, a link on the way is refused (ELOOP), and when wanted is taken (by a file, a folder or
// a link) it goes beside it under a numbered name, never over anything. placedAt is told where.
FsResult moveBack(const OpenedEntry& source, const QString& wanted, QString* placedAt,
                  TemporaryJournal* journal = nullptr);

// Removes a file, a link or a folder with everything in it; removal goes on past an entry that
// cannot be removed, and the first such error is returned. ENOENT when nothing is at the path.
// A file system mounted inside a folder is never entered (EBUSY).
FsResult removeEntry(const OpenedEntry& entry);
FsResult removeRecursively(const QString& path);
// The same for a tree of our own (an entry of the Recovery folder): folders that carry a
// read-only mode are made writable first, so that everything in them can go.
FsResult removeOwnTree(const QString& path);

// Whether the entry could be removed: its folder is writable and searchable by us and not on
// a read-only mount, a sticky folder (such as /tmp) lets us remove it, and a folder entry can
// be emptied. The disposals check this before they touch anything.
FsResult checkRemovable(const OpenedEntry& entry, const struct stat& st);
// The same in two halves, for a caller that checks many entries of one folder: what depends on
// the folder alone (folderSt receives its status), then what depends on the entry.
FsResult checkFolderWritable(const OpenedEntry& entry, struct stat& folderSt);
FsResult checkEntryRemovable(const OpenedEntry& entry, const struct stat& folderSt,
                             const struct stat& st);

// The path with the folders above its last component resolved (links followed, as they are
// when the user picks the path); the last component is kept as it is, so a link stays a link.
// Empty when the folder cannot be resolved (it does not exist).
std::optional<QString> resolveFolders(const QString& path);
// A folder's own path resolved.
std::optional<QString> resolvePath(const QString& path);

// Every name in a folder, hidden ones included, read in one go without looking at the entries;
// names that are not valid UTF-8 are left out. Nothing when the folder cannot be listed.
std::optional<QStringList> entryNames(const QString& folder);

// Removes the regular files of folder named prefix and eight letters or digits, as the
// temporaries of writeAtomically are (a crash left them behind); never a folder or a link,
// never any other name. Returns how many went.
qsizetype removeTemporaries(const QString& folder, QByteArrayView prefix);

// Replaces path in one step: a temporary file beside it, every write checked, flushed to
// disk, renamed over the target, and the folder flushed. On failure the old file is untouched
// and the temporary removed. A link at path is replaced by the file, never written through.
FsResult writeAtomically(const QString& path, QByteArrayView data, mode_t mode = 0600);

// Creates a new file with exactly the given mode, whatever the umask, and writes data into it:
// EEXIST when anything is at the path already (nothing is replaced, no link is followed). On a
// failed write the new file is removed again.
FsResult writeNewFile(const QString& path, QByteArrayView data, mode_t mode = 0600);

// The whole of a regular file (read through a link: reading changes nothing). A folder or a
// special file is refused, without blocking on a FIFO.
ReadResult readAll(const QString& path);

} // namespace FileSystem

// Reads the direct entries of one folder, skipping "." and ".." and hidden (dot) names.
// Asking for an entry's creation time costs one statx, so callers ask only when they need it.
// The folder itself may be reached through a link; its entries are reported, never followed.
// Names are the raw bytes: FileSystem::pathFromNative refuses those that are not UTF-8.
class DirectoryReader {
public:
    struct Entry {
        QByteArrayView name; // valid until the next call of next()
        FileKind kind = FileKind::Missing;
    };

    explicit DirectoryReader(const QString& folder);
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool isOpen() const;
    const FsResult& status() const { return m_status; }

    // The next entry, or false at the end of the folder or on a read error (see status()).
    bool next(Entry& entry);

    // The entry's creation (birth) time, when the file system keeps one. Plain std::chrono, as
    // everywhere in this layer; the records call the same type Timestamp.
    using Time = std::chrono::sys_time<std::chrono::milliseconds>;
    std::optional<Time> birthTime(const Entry& entry) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    FsResult m_status;
};
