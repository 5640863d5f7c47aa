#pragma once
// File-system chores of the SQLite store: modes, folders, and moving a damaged file aside.

#include <string>

namespace gk::sqlite_files {

// The journal files SQLite keeps beside a database in WAL mode.
inline constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool exists(const std::string& path);
// Whether `path` itself is a symbolic link (it is not followed).
bool isLink(const std::string& path);

// What a failed system call on the save means to a player ("the disk is full"); `fallback` for
// errors a player can do nothing about.
std::string reasonFor(int err, const std::string& fallback);

// Creates every missing folder of `dir` with mode 0700. Returns false with `error` on failure.
bool makeFolders(const std::string& dir, std::string& error);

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
