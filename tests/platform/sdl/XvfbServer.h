#pragma once
// A private X server for window tests: Xvfb picks a free display itself (-displayfd), so tests
// running in parallel never race for a number. DISPLAY points at it while it runs.

#include <string>

namespace gk::test {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts `Xvfb :N -screen 0 WxHx24` and waits until it accepts clients.
    bool start(std::string& error, int width = 1280, int height = 720);
    void stop();
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

} // namespace gk::test
