#include "platform/local/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace gk {

void LocalAnalytics::logEvent(const std::string& name) {
    log_.info("analytics event " + name);
    if (saveDir_.empty()) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"event", name},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    std::string text = line.dump() + "\n";
    int fd = openLog();
    if (fd < 0) return;
    // One write per line: appends of a line this short are not interleaved.
    ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size())) log_.warning("analytics: short write to " + path());
}

// Only a regular file of the save folder is written: a link there would send the lines to
// whatever it names, and a FIFO would hang the game on the open.
int LocalAnalytics::openLog() {
    int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (fd >= 0) ::close(fd);
    // Said once: every milestone would say it again.
    if (!warned_)
        log_.warning("analytics: cannot append to " + path() +
                     " (not a regular file of the save folder, or no permission)");
    warned_ = true;
    return -1;
}

void LocalAnalytics::checkDependencies(std::function<void(const std::string& status)> done) {
    struct stat st {};
    bool ok = saveDir_.empty() || (::stat(saveDir_.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    done(ok ? "Available" : "UnavailableMissing");
}

} // namespace gk
