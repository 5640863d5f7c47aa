#pragma once
// Sleeps until the next frame is due, so a window that cannot wait for vertical sync (Mesa under
// Xvfb, a driver with swap interval off) still runs at a steady rate without spinning a core.

#include <chrono>

namespace gk {

// Where a pacer reads the time and sleeps: the steady clock, or a fake one in tests.
class PacerClock {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~PacerClock() = default;
    virtual Clock::time_point now() = 0;
    virtual void sleepUntil(Clock::time_point when) = 0;

    // The process's steady clock and std::this_thread::sleep_until.
    static PacerClock& steady();
};

class FramePacer {
public:
    // `framesPerSecond` <= 0 means no pacing: wait() returns at once. The clock outlives the pacer.
    explicit FramePacer(double framesPerSecond = 60.0, PacerClock& clock = PacerClock::steady());

    // A changed target takes effect from the previous frame on; the frame time keeps counting,
    // so calling this every frame with the same value changes nothing.
    void setTarget(double framesPerSecond);
    double target() const { return fps_; }

    // Blocks until the next frame is due and returns the seconds since the previous call
    // (0 at the first). A frame that ran late restarts the schedule from now instead of rushing
    // to catch up.
    double wait();

private:
    using Clock = PacerClock::Clock;
    PacerClock* clock_;
    double fps_ = 0.0;
    Clock::duration period_{};
    Clock::time_point next_{};
    Clock::time_point last_{};
    bool started_ = false;
};

} // namespace gk
