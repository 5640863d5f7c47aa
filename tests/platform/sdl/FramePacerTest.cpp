#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace gk {
namespace {

using namespace std::chrono_literals;
using Clock = PacerClock::Clock;

// Time stands still until the test (or a sleep) moves it; every sleep is recorded.
class FakeClock final : public PacerClock {
public:
    Clock::time_point now() override { return now_; }
    void sleepUntil(Clock::time_point when) override {
        sleeps.push_back(when - now_);
        if (when > now_) now_ = when;
    }
    void advance(Clock::duration d) { now_ += d; }

    std::vector<Clock::duration> sleeps;

private:
    Clock::time_point now_{Clock::duration(1000s)};
};

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, FirstFrameHasNoTimeAndThenEachFrameItsShare) {
    FakeClock clock;
    FramePacer pacer(60.0, clock);
    EXPECT_EQ(pacer.wait(), 0.0);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pacer.wait(), kFrame, 1e-6);
}

TEST(FramePacer, SleepsOnlyForWhatTheFrameLeftOver) {
    FakeClock clock;
    FramePacer pacer(50.0, clock);
    pacer.wait();
    clock.advance(5ms); // the frame's own work
    EXPECT_NEAR(pacer.wait(), 0.020, 1e-6);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_NEAR(std::chrono::duration<double>(clock.sleeps[0]).count(), 0.015, 1e-6);
}

// The window sets the game's target every frame: that must not restart the clock, or every
// frame gets zero time and the loop never sleeps.
TEST(FramePacer, SettingTheSameTargetEveryFrameKeepsTheClockRunning) {
    FakeClock clock;
    FramePacer pacer(60.0, clock);
    pacer.wait();
    double total = 0.0;
    for (int i = 0; i < 60; ++i) {
        pacer.setTarget(60.0);
        clock.advance(2ms);
        total += pacer.wait();
    }
    EXPECT_NEAR(total, 1.0, 1e-4);
    EXPECT_EQ(clock.sleeps.size(), 60u);
}

TEST(FramePacer, ANewTargetCountsFromThePreviousFrame) {
    FakeClock clock;
    FramePacer pacer(60.0, clock);
    pacer.wait();
    clock.advance(10ms);
    pacer.setTarget(30.0);
    EXPECT_NEAR(pacer.wait(), 1.0 / 30.0, 1e-6);
    pacer.setTarget(120.0);
    EXPECT_NEAR(pacer.wait(), 1.0 / 120.0, 1e-6);
}

TEST(FramePacer, RestartsTheScheduleAfterAStallInsteadOfRushing) {
    FakeClock clock;
    FramePacer pacer(100.0, clock);
    pacer.wait();
    clock.advance(120ms);
    EXPECT_NEAR(pacer.wait(), 0.120, 1e-6); // late: returns at once with the whole stall
    // Catching up would run the next frames back to back, with no time between them.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pacer.wait(), 0.010, 1e-6);
}

TEST(FramePacer, WithoutATargetNeverSleepsAndReportsRealTime) {
    FakeClock clock;
    FramePacer pacer(0.0, clock);
    pacer.wait();
    for (int i = 0; i < 3; ++i) {
        clock.advance(7ms);
        EXPECT_NEAR(pacer.wait(), 0.007, 1e-6);
    }
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacer, OnTheSteadyClockReportsTheTimeBetweenFrames) {
    FramePacer pacer(50.0);
    pacer.wait();
    double dt = pacer.wait();
    EXPECT_GE(dt, 0.019);
    EXPECT_LT(dt, 0.5);
}

} // namespace
} // namespace gk
