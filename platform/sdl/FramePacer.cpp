#include "platform/sdl/FramePacer.h"

#include <thread>

namespace gk {

FramePacer::FramePacer(double framesPerSecond) {
    setTarget(framesPerSecond);
}

void FramePacer::setTarget(double framesPerSecond) {
    fps_ = framesPerSecond;
    period_ = Clock::duration::zero();
    if (fps_ > 0.0) {
        period_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / fps_));
    }
    started_ = false;
}

double FramePacer::wait() {
    Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        next_ = now + period_;
        return 0.0;
    }
    if (period_ > Clock::duration::zero() && now < next_) {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
    }
    // More than a whole frame late: start again from now, no burst of short frames after a stall.
    next_ = (now - next_ > period_) ? now + period_ : next_ + period_;
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

} // namespace gk
