#include "platform/store_sqlite/SqliteFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <cstdlib>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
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
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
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

// SQLite's unix VFS takes names of at most 512 bytes, the journals' suffixes included.
constexpr size_t kSqliteLongestName = 512 - 32;

// Whether `alias` names the very folder `fd` has open (there is a /proc to name it through).
bool namesFolder(const std::string& alias, int fd) {
    struct stat viaName, viaFd;
    if (::stat(alias.c_str(), &viaName) != 0 || ::fstat(fd, &viaFd) != 0) return false;
    return viaName.st_dev == viaFd.st_dev && viaName.st_ino == viaFd.st_ino;
}

// Journals are written through a memory map too, so their times say nothing: the inode does.
bool sameInode(const FileId& a, const FileId& b) {
    return a.present && b.present && a.device == b.device && a.inode == b.inode;
}

} // namespace

FileId identify(const std::string& path) {
    struct stat st;
    FileId id;
    if (::lstat(path.c_str(), &st) != 0) return id;
    id.present = true;
    id.regular = S_ISREG(st.st_mode);
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return id;
}

namespace {

constexpr const char* kOwnerTag = "gorrak-journal-owner";
constexpr long long kLongestOwnerRecord = 256; // bytes; a longer file is no record of ours

} // namespace

bool JournalOwner::mayOwn(const FileId& file) const {
    if (!known || checkpointing) return true;
    return file.inode == inode && file.size == size && file.modifiedNs == modifiedNs;
}

JournalOwner readOwner(const std::string& path) {
    JournalOwner owner;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return owner;
    struct stat st;
    char text[kLongestOwnerRecord + 1] = {};
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLongestOwnerRecord)
        got = ::read(fd, text, kLongestOwnerRecord);
    ::close(fd);
    if (got <= 0) return owner;
    char tag[32] = {};
    int checkpointing = 0;
    if (std::sscanf(text, "%31s %llu %lld %lld %d", tag, &owner.inode, &owner.size, &owner.modifiedNs,
                    &checkpointing) != 5 ||
        std::strcmp(tag, kOwnerTag) != 0)
        return JournalOwner{};
    owner.checkpointing = checkpointing != 0;
    owner.known = true;
    return owner;
}

bool writeOwner(const std::string& path, const FileId& file, bool checkpointing, std::string& error) {
    const std::string fresh = path + "-new";
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError("could not write", fresh);
        return false;
    }
    char text[kLongestOwnerRecord];
    int length = std::snprintf(text, sizeof text, "%s %llu %lld %lld %d\n", kOwnerTag, file.inode, file.size,
                               file.modifiedNs, checkpointing ? 1 : 0);
    bool written = ::write(fd, text, static_cast<size_t>(length)) == length;
    if (!written) error = systemError("could not write", fresh);
    ::close(fd);
    if (written && ::rename(fresh.c_str(), path.c_str()) == 0) return true;
    if (written) error = systemError("could not replace", path);
    ::unlink(fresh.c_str());
    return false;
}

namespace {

// The folders this process holds the lock of. The lock is the process's: stores of one folder in
// one process (a test reading back what another wrote) share it, and the lock outlives the store
// that took it for as long as another of them is open.
struct HeldFolder {
    int fd = -1;   // a duplicate of the descriptor the lock was taken on, which keeps it
    int users = 0; // open stores of the folder in this process
};
std::mutex heldGuard;
std::map<std::pair<unsigned long long, unsigned long long>, HeldFolder> held;

std::pair<unsigned long long, unsigned long long> folderKey(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    return {st.st_dev, st.st_ino};
}

} // namespace

Folder::~Folder() { close(); }

void Folder::close() {
    if (fd_ < 0) return;
    if (locked_) release();
    ::close(fd_);
    fd_ = -1;
    prefix_.clear();
}

void Folder::release() {
    locked_ = false;
    std::lock_guard<std::mutex> lock(heldGuard);
    auto it = held.find(folderKey(fd_));
    if (it == held.end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    held.erase(it);
}

bool Folder::open(const std::string& dir, std::string& error) {
    close();
    // Close-on-exec: a program the game starts (a browser for a store page) must not inherit
    // the lock and hold the save after the game has ended.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError("could not open save folder", dir);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A page's file system has neither long paths nor links to follow: its own path serves.
    const bool throughFd = false;
#else
    const bool throughFd = true;
#endif
    std::string alias = "/proc/self/fd/" + std::to_string(fd);
    if (throughFd && namesFolder(alias, fd)) {
        fd_ = fd;
        prefix_ = alias + "/";
        return true;
    }
    // No /proc: the folder's own path, its links resolved, which SQLite takes only when short.
    char* real = ::realpath(dir.c_str(), nullptr);
    std::string resolved = real ? real : "";
    std::free(real);
    if (resolved.empty() || resolved.size() > kSqliteLongestName) {
        errno = resolved.empty() ? errno : ENAMETOOLONG;
        error = resolved.empty() ? systemError("could not resolve save folder", dir)
                                 : "the path of save folder " + dir + " is too long for the store";
        int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    fd_ = fd;
    prefix_ = resolved + "/";
    return true;
}

Folder::Lock Folder::lock() {
    if (locked_) return Lock::Taken;
    std::lock_guard<std::mutex> guard(heldGuard);
    auto key = folderKey(fd_);
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.users;
        locked_ = true;
        return Lock::Taken;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unsupported;
    held[key] = HeldFolder{::fcntl(fd_, F_DUPFD_CLOEXEC, 0), 1};
    locked_ = true;
    return Lock::Taken;
}

Folder::Place Folder::at(const std::string& dir) const {
    struct stat viaName, viaFd;
    if (fd_ < 0 || ::fstat(fd_, &viaFd) != 0) return Place::Here;
    if (::stat(dir.c_str(), &viaName) != 0) return errno == ENOENT || errno == ENOTDIR ? Place::Gone : Place::Here;
    if (!S_ISDIR(viaName.st_mode)) return Place::Gone;
    return viaName.st_dev == viaFd.st_dev && viaName.st_ino == viaFd.st_ino ? Place::Here : Place::Other;
}

std::string numberedFreeName(const std::string& prefix) {
    for (int n = 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (nameFree(candidate)) return candidate;
    }
}

std::string moveOwnCompanions(const std::string& path, const FileId (&ours)[2], std::string& error) {
    std::string base;
    for (size_t i = 0; i < 2; ++i) {
        std::string from = path + kCompanions[i];
        if (!sameInode(identify(from), ours[i])) continue;
        if (base.empty()) base = freeName(path + ".stray-" + utcStamp());
        if (renameNoReplace(from, base + kCompanions[i])) continue;
        error = systemError("could not move", from);
    }
    return base;
}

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
        case ENAMETOOLONG: return "the save folder's path is too long";
        case ELOOP: return "the save folder's path has a loop of links";
        default: return fallback;
    }
}

bool makeFolders(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no save folder given";
        return false;
    }
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        // chmod as well, so a narrow umask cannot leave the owner locked out of a new folder.
        if (::mkdir(part.c_str(), 0700) == 0) {
            ::chmod(part.c_str(), 0700);
            continue;
        }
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
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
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
