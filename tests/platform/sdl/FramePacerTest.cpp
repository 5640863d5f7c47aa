#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <thread>

namespace gk {
namespace {

using Clock = std::chrono::steady_clock;

double secondsFor(FramePacer& pacer, int frames) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) pacer.wait();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(FramePacer, WaitsUntilEachFrameIsDue) {
    FramePacer pacer(100.0);
    pacer.wait();
    EXPECT_GE(secondsFor(pacer, 10), 0.095);
}

TEST(FramePacer, RestartsTheScheduleAfterAStallInsteadOfRushing) {
    FramePacer pacer(100.0);
    pacer.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    pacer.wait();  // late: returns at once and starts again from here
    // Catching up would run the next frames back to back.
    EXPECT_GE(secondsFor(pacer, 4), 0.038);
}

TEST(FramePacer, ReportsTheTimeBetweenFrames) {
    FramePacer pacer(50.0);
    pacer.wait();
    double dt = pacer.wait();
    EXPECT_GE(dt, 0.019);
    EXPECT_LT(dt, 0.5);
}

TEST(FramePacer, DoesNotWaitWithoutATarget) {
    FramePacer pacer(0.0);
    EXPECT_LT(secondsFor(pacer, 1000), 0.2);
}

} // namespace
} // namespace gk
