#pragma once
// A SQLite VFS over another one that takes the names the store gives it through the open save
// folder ("/proc/self/fd/N/settings.db") as they stand. The unix VFS would resolve that link to
// the folder's full path, which may be longer than the 512 characters it takes, and which
// SQLITE_OPEN_NOFOLLOW would refuse as a link. Every other call, and every other name, goes to
// the VFS below unchanged; the file itself is still opened without following a link.

#include <string>

namespace gk {

// The name of the VFS over `base` ("" for SQLite's default one), registered on first use; "" when
// there is no VFS of that name.
std::string folderVfs(const std::string& base);

} // namespace gk
