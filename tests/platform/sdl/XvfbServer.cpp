/*
 * Starts a private Xvfb in a forked child and points DISPLAY at it until the server is stopped.
 * The child inherits the write end of a pipe and Xvfb reports its display number there, so start()
 * returns true only once a whole number and its newline have arrived. When that fails, start()
 * goes through stop(), which ends and reaps the child. stop() also restores the earlier DISPLAY,
 * and a second call does nothing because pid_ is back at -1.
 */
#include "tests/platform/sdl/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gk::test {

namespace {

constexpr int kStartTimeoutMs = 15000;

[[noreturn]] void runXvfb(int writeFd, int width, int height) {
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    std::string fd = std::to_string(writeFd);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The pipe has no close-on-exec flag, so the descriptor named here is still open inside Xvfb.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
}

// Xvfb writes the display number and a newline once it accepts connections.
bool readDisplayNumber(int fd, std::string& number) {
    char c = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        // The timeout covers the wait for each byte, not the whole number.
        if (poll(&p, 1, kStartTimeoutMs) <= 0) return false;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return !number.empty();
        number += c;
    }
}

} // namespace

bool XvfbServer::start(std::string& error, int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "cannot create a pipe for Xvfb";
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        runXvfb(fds[1], width, height);
    }
    // The parent must drop its write end: otherwise a child that dies early gives no end of file,
    // and the read waits out the full timeout.
    close(fds[1]);
    std::string number;
    bool ready = pid_ > 0 && readDisplayNumber(fds[0], number);
    close(fds[0]);
    if (!ready) {
        stop();
        error = "Xvfb did not start: install xvfb (tools/setup.sh installs it)";
        return false;
    }
    const char* old = std::getenv("DISPLAY");
    hadDisplay_ = old != nullptr;
    previousDisplay_ = old ? old : "";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void XvfbServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // An empty display_ means start() failed before it changed DISPLAY, so there is nothing to
    // restore.
    if (display_.empty()) return;
    if (hadDisplay_) setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
    display_.clear();
}

} // namespace gk::test
