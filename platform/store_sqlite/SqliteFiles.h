#pragma once
// File-system chores of the SQLite store: the save folder held open and locked, modes, the
// identity of a file, and moving a damaged file aside. Every system call of the store is behind
// one of these small functions, so a platform without one (the web's file system has no
// /proc/self/fd, no renameat2, no flock) gives it a form of its own here.

#include <string>

namespace gk::sqlite_files {

// The journal files SQLite keeps beside a database in WAL mode.
inline constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool exists(const std::string& path);
// Whether `path` itself is a symbolic link (it is not followed).
bool isLink(const std::string& path);

// What is under a name, the name's last part not followed: enough to tell the file the store
// wrote from one another program put in its place, renamed over it or copied over it.
struct FileId {
    bool present = false; // something is there under the name
    bool regular = false; // and it is a regular file (not a link, folder, FIFO or device)
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;       // bytes
    long long modifiedNs = 0; // last change of its contents, nanoseconds since 1970

    bool operator==(const FileId&) const = default;
};
FileId identify(const std::string& path);

// The file a save's journals were written for, kept beside it in `<file>.owner`. SQLite replays
// whatever journal it finds beside a file into it; a game killed before it noticed another
// program's file in place of its own leaves its journal there, and only this record tells the
// next launch that the journal is not that file's. The record follows the file's identity as the
// store leaves it: its inode, and its size and time, which change only when the store folds the
// journal into the file, which the record marks as under way while it lasts.
struct JournalOwner {
    bool known = false;         // a record was read (or is to be written)
    bool checkpointing = false; // the journal was being folded into the file: any identity goes
    unsigned long long inode = 0;
    long long size = 0;       // bytes
    long long modifiedNs = 0; // nanoseconds since 1970

    // Whether the journals beside `file` may be this record's file's: true unless the record
    // plainly names another file.
    bool mayOwn(const FileId& file) const;
};
// Not `known` when `path` holds no readable record (none, not a regular file, not a record): the journals
// are then taken as the file's, as SQLite would.
JournalOwner readOwner(const std::string& path);
// Written whole or not at all (a new file renamed over the old). False with `error`.
bool writeOwner(const std::string& path, const FileId& file, bool checkpointing, std::string& error);

// The save folder, open for the life of the store. Links in its path are followed once, when it
// is opened; from then on every file of the store is named through the open folder
// (`/proc/self/fd/N/settings.db`), so a path as long as the system accepts works where SQLite
// alone takes 512 characters, and a folder renamed meanwhile is still the same folder.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens `dir`, which must exist. False with `error` (and errno) when it cannot be opened or
    // no name of it fits the system's limits.
    bool open(const std::string& dir, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    enum class Lock {
        Taken,         // this process holds the folder until it closes it
        HeldElsewhere, // another process holds it (a second copy of the game on the save)
        Unsupported,   // the file system keeps no locks; the store goes on without one
    };
    // An advisory lock on the folder, never waited for, held by the process while one of its
    // stores has the folder open. A process that dies lets go of it.
    Lock lock();

    // The name under which the store reaches `name` in the folder.
    std::string file(const std::string& name) const { return prefix_ + name; }

    enum class Place {
        Here,  // `dir` still names the open folder (or cannot be looked at now: the folder is kept)
        Gone,  // nothing is at `dir` any more: the folder was moved away or deleted
        Other, // another folder stands at `dir`
    };
    // What `dir`, the folder's path as the player knows it, names now (links followed). A folder
    // renamed away keeps its files, and the store's writes would follow it there unseen.
    Place at(const std::string& dir) const;

private:
    void release();

    int fd_ = -1;
    bool locked_ = false; // this store counts among the holders of the process's lock
    std::string prefix_;  // "/proc/self/fd/N/", or the folder's resolved path and a slash
};

// What a failed system call on the save means to a player ("the disk is full"); `fallback` for
// errors a player can do nothing about.
std::string reasonFor(int err, const std::string& fallback);

// Creates every missing folder of `dir` with mode 0700. Returns false with `error` on failure.
bool makeFolders(const std::string& dir, std::string& error);

// The name `prefix` followed by "1", "2", ... that neither a file nor its companions use.
std::string numberedFreeName(const std::string& prefix);

// Moves `path`'s companions that `ours` still names (the journals the store itself wrote) to
// `<path>.stray-<stamp>`, so they are never replayed into a file another program put in its
// place. Returns the new base name, or "" when none was moved.
std::string moveOwnCompanions(const std::string& path, const FileId (&ours)[2], std::string& error);

// Creates an empty file of mode 0600 if none is there, so the file is never readable by others,
// not even between its creation and the first chmod.
bool createPrivateFile(const std::string& path, std::string& error);

// Sets mode 0600 on the file and on its companions that exist, never through a symbolic link; the
// first failure goes to `error`.
bool makePrivate(const std::string& path, std::string& error);

// "20240131T235959Z": the current UTC time, safe in a file name.
std::string utcStamp();

// Moves `path` and its companions to `<path>.damaged-<stamp>` (+ "-wal"/"-shm"), adding "-2",
// "-3", ... when that name is taken, so nothing is ever overwritten. Returns the new name of the
// main file, or "" with `error` when the main file could not be moved.
std::string moveAside(const std::string& path, std::string& error);

// Moves companions without their main file (left by a file removed by hand) out of the way, so
// SQLite does not replay a stranger's journal into a new file. Returns the new base name, or "".
std::string moveOrphanCompanions(const std::string& path, std::string& error);

} // namespace gk::sqlite_files
