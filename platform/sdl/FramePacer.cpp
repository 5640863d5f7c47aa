#include "platform/sdl/FramePacer.h"

#include <thread>

namespace gk {

namespace {

class SteadyPacerClock final : public PacerClock {
public:
    Clock::time_point now() override { return Clock::now(); }
    void sleepUntil(Clock::time_point when) override { std::this_thread::sleep_until(when); }
};

PacerClock::Clock::duration periodOf(double framesPerSecond) {
    if (framesPerSecond <= 0.0) return PacerClock::Clock::duration::zero();
    return std::chrono::duration_cast<PacerClock::Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
}

} // namespace

PacerClock& PacerClock::steady() {
    static SteadyPacerClock clock;
    return clock;
}

FramePacer::FramePacer(double framesPerSecond, PacerClock& clock)
    : clock_(&clock), fps_(framesPerSecond), period_(periodOf(framesPerSecond)) {}

void FramePacer::setTarget(double framesPerSecond) {
    if (framesPerSecond == fps_) return;
    fps_ = framesPerSecond;
    period_ = periodOf(fps_);
    // The schedule and the frame time go on from the last frame: restarting them here would
    // give the next frame no time at all.
    if (started_) next_ = last_ + period_;
}

double FramePacer::wait() {
    Clock::time_point now = clock_->now();
    if (!started_) {
        started_ = true;
        last_ = now;
        next_ = now + period_;
        return 0.0;
    }
    if (period_ > Clock::duration::zero() && now < next_) {
        clock_->sleepUntil(next_);
        now = clock_->now();
    }
    // More than a whole frame late: start again from now, no burst of short frames after a stall.
    next_ = (now - next_ > period_) ? now + period_ : next_ + period_;
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

} // namespace gk
