#include "platform/store_sqlite/SqliteFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gk::sqlite_files {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// rename that fails with EEXIST instead of replacing the target.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // A page's file system has one writer, the page itself, so a look before the rename cannot
    // be raced.
    if (exists(to)) { errno = EEXIST; return false; }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse a replace itself; the caller has checked the name is free.
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool nameFree(const std::string& base) {
    if (exists(base)) return false;
    for (const char* suffix : kCompanions)
        if (exists(base + suffix)) return false;
    return true;
}

std::string freeName(const std::string& prefix) {
    if (nameFree(prefix)) return prefix;
    for (int n = 2;; ++n) {
        std::string candidate = prefix + "-" + std::to_string(n);
        if (nameFree(candidate)) return candidate;
    }
}

// Moves the companions of `path` that exist beside `base`. Returns false at the first failure.
bool moveCompanions(const std::string& path, const std::string& base, std::string& error) {
    for (const char* suffix : kCompanions) {
        std::string from = path + suffix;
        if (!exists(from)) continue;
        if (renameNoReplace(from, base + suffix)) continue;
        error = systemError("could not move", from);
        return false;
    }
    return true;
}

bool hasCompanion(const std::string& path) {
    for (const char* suffix : kCompanions)
        if (exists(path + suffix)) return true;
    return false;
}

} // namespace

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string reasonFor(int err, const std::string& fallback) {
    switch (err) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "no permission to write the save folder";
    default: return fallback;
    }
}

bool makeFolders(const std::string& dir, std::string& error) {
    if (dir.empty()) { error = "no save folder given"; return false; }
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        // chmod as well, so a narrow umask cannot leave the owner locked out of a new folder.
        if (::mkdir(part.c_str(), 0700) == 0) { ::chmod(part.c_str(), 0700); continue; }
        if (errno == EEXIST) continue;
        error = systemError("could not create folder", part);
        return false;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    error = "save folder " + dir + " is not a folder";
    return false;
}

bool createPrivateFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) { ::close(fd); return true; }
    if (errno == EEXIST) return true;
    error = systemError("could not create", path);
    return false;
}

bool makePrivate(const std::string& path, std::string& error) {
    bool ok = true;
    auto chmodOne = [&](const std::string& file) {
        // A link is refused when the file is opened; its target is none of the game's business.
        if (!exists(file) || isLink(file)) return;
#ifdef __EMSCRIPTEN__
        // The page's file system has no AT_SYMLINK_NOFOLLOW; links were left out just above.
        if (::chmod(file.c_str(), 0600) == 0) return;
#else
        if (::fchmodat(AT_FDCWD, file.c_str(), 0600, AT_SYMLINK_NOFOLLOW) == 0) return;
#endif
        if (ok) error = systemError("could not set mode 0600 on", file);
        ok = false;
    };
    chmodOne(path);
    for (const char* suffix : kCompanions) chmodOne(path + suffix);
    return ok;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string moveAside(const std::string& path, std::string& error) {
    std::string base = freeName(path + ".damaged-" + utcStamp());
    if (!renameNoReplace(path, base)) {
        error = systemError("could not move", path);
        return {};
    }
    // A journal left behind would be replayed into the fresh file; the caller reports the failure.
    moveCompanions(path, base, error);
    return base;
}

std::string moveOrphanCompanions(const std::string& path, std::string& error) {
    if (!hasCompanion(path)) return {};
    std::string base = freeName(path + ".stray-" + utcStamp());
    if (!moveCompanions(path, base, error)) return {};
    return base;
}

} // namespace gk::sqlite_files
