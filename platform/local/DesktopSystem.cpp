#include "platform/local/DesktopSystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace gk {

void DesktopSystem::openUrl(const std::string& url) {
    // The engine has checked that this is an http or https address with no spaces, so it
    // cannot be taken for an option; it is one argument of its own either way.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.warning("open URL: cannot start xdg-open");
        return;
    }
    // Reap the opener when it ends, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace gk
