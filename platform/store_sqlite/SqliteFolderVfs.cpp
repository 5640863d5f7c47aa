#include "platform/store_sqlite/SqliteFolderVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace gk {

namespace {

constexpr const char* kFolderPrefix = "/proc/self/fd/";

// The VFS SQLite calls, followed by the one it stands on. Standard layout: SQLite hands back the
// address of `vfs`, which is the address of the whole.
struct FolderVfs {
    sqlite3_vfs vfs;    // a copy of `below` with its own name and full-path rule
    sqlite3_vfs* below; // the VFS that does the work
    std::string name;   // storage of vfs.zName
};

int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* below = reinterpret_cast<FolderVfs*>(vfs)->below;
    if (std::strncmp(name, kFolderPrefix, std::strlen(kFolderPrefix)) != 0)
        return below->xFullPathname(below, name, size, out);
    size_t length = std::strlen(name);
    if (length + 1 > static_cast<size_t>(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

} // namespace

std::string folderVfs(const std::string& base) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<FolderVfs>> registered;
    std::lock_guard<std::mutex> lock(guard);
    if (auto it = registered.find(base); it != registered.end()) return it->second->name;
    sqlite3_vfs* below = sqlite3_vfs_find(base.empty() ? nullptr : base.c_str());
    if (!below) return {};
    auto wrapper = std::make_unique<FolderVfs>();
    // The functions below keep reading their own pAppData and szOsFile from the copy.
    wrapper->vfs = *below;
    wrapper->below = below;
    wrapper->name = "gorrak-folder-" + std::string(below->zName);
    wrapper->vfs.zName = wrapper->name.c_str();
    wrapper->vfs.pNext = nullptr;
    wrapper->vfs.xFullPathname = fullPathname;
    if (sqlite3_vfs_register(&wrapper->vfs, 0) != SQLITE_OK) return {};
    std::string name = wrapper->name;
    registered[base] = std::move(wrapper);
    return name;
}

} // namespace gk
