#pragma once
// Reading the game's own files (scenes, prefabs, baked meshes, textures, scenarios) from folders
// that a player or another program may have changed. Only a regular file is read: a folder, a
// FIFO or a device in its place is refused after a stat and an open that cannot block (a FIFO
// opened for reading would otherwise wait for a writer for ever). A file larger than its limit is
// refused by its size, before a byte of it is read. POSIX calls only, so the web build shares it.
//
// Header only: the renderer, which links no engine library, reads its textures through it too.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace gk {

enum class FileRead {
    Ok,
    Missing,    // nothing at the path (a normal case for a cache)
    NotRegular, // a folder, a FIFO, a socket or a device
    TooLarge,   // larger than the caller's limit
    Failed,     // could not be opened or read
};

// Reads the whole file at `path` into `out`. On anything but Ok, `why` says what is wrong in a
// phrase that follows the path ("is a folder, not a file") and `out` is empty.
inline FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    auto refuse = [&](FileRead r, std::string text) {
        why = std::move(text);
        out.clear();
        return r;
    };
    auto tooLarge = [&] {
        const bool mebibytes = maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0;
        return refuse(FileRead::TooLarge, "is larger than " + std::to_string(mebibytes ? maxBytes >> 20 : maxBytes) +
                                              (mebibytes ? " MiB" : " bytes"));
    };
    auto kind = [](const struct stat& st) -> const char* {
        if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
        if (S_ISFIFO(st.st_mode)) return "is a FIFO, not a file";
        return S_ISREG(st.st_mode) ? nullptr : "is not a regular file";
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return refuse(FileRead::Missing, "does not exist");
        return refuse(FileRead::Failed, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (const char* k = kind(st)) return refuse(FileRead::NotRegular, k);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    // Non-blocking: whatever took the file's place since the stat, the open returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ENOENT ? FileRead::Missing : FileRead::Failed,
                      std::string("cannot be read: ") + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return refuse(FileRead::Failed, std::string("cannot be read: ") + std::strerror(errno));
    if (const char* k = kind(st)) return refuse(FileRead::NotRegular, k);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() > maxBytes) return tooLarge(); // it grew while being read
            out.resize(out.size() + 4096);
        }
        ssize_t n = ::read(fd, &out[got], out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(FileRead::Failed, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge();
    out.resize(got);
    return FileRead::Ok;
}

// Whether `relative` names a file inside the folder it is relative to: not empty, not absolute,
// and no ".." among its parts.
inline bool staysInside(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return relative.find('\0') == std::string::npos;
}

} // namespace gk
