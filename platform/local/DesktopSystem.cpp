#include "platform/local/DesktopSystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace gk {

DesktopSystem::~DesktopSystem() {
    std::lock_guard<std::mutex> lock(alive_->mutex);
    alive_->alive = false;
}

void DesktopSystem::openUrl(const std::string& url, std::function<void()> failed) {
    // The engine has checked that this is an http or https address with no spaces, so it
    // cannot be taken for an option; it is one argument of its own either way.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.warning("open URL: cannot start xdg-open");
        if (failed) failed();
        return;
    }
    // Reap the opener when it ends, without holding up the frame; it ends non-zero when no
    // browser took the page.
    std::thread([pid, failed = std::move(failed), alive = alive_] {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0) return;
        bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::lock_guard<std::mutex> lock(alive->mutex);
        if (!opened && failed && alive->alive) failed();
    }).detach();
}

} // namespace gk
