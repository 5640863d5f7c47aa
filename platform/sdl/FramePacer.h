#pragma once
// Sleeps until the next frame is due, so a window that cannot wait for vertical sync (Mesa under
// Xvfb, a driver with swap interval off) still runs at a steady rate without spinning a core.

#include <chrono>

namespace gk {

class FramePacer {
public:
    // `framesPerSecond` <= 0 means no pacing: wait() returns at once.
    explicit FramePacer(double framesPerSecond = 60.0);

    void setTarget(double framesPerSecond);
    double target() const { return fps_; }

    // Blocks until the next frame is due and returns the seconds since the previous call.
    // A frame that ran late restarts the schedule from now instead of rushing to catch up.
    double wait();

private:
    using Clock = std::chrono::steady_clock;
    double fps_ = 60.0;
    Clock::duration period_{};
    Clock::time_point next_{};
    Clock::time_point last_{};
    bool started_ = false;
};

} // namespace gk
