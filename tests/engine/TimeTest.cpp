/*
 * Drives an engine through frames of chosen length and checks the clock values and the number of
 * fixed steps that come out of them.
 */
#include "engine/Registry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using gk::test::Probe;

TEST(Time, FrameTimeIsBoundedAndScaledFromTheNextFrame) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open("[]");
    world.frames(1, 2.0f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 3.0f);
    engine.time().timeScale = 0.5f;
    world.frames(1, 0.1f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(engine.time().frameCount, 2);
}

TEST(Time, FixedStepsFollowGameTimeAndStopAtScaleZero) {
    // The call log is static and outlives a single test, so the counts below need it empty first.
    Probe::calls.clear();
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(R"([{"id": "p", "components": [{"type": "Probe", "label": "p"}]}])");
    world.frames(50, 0.02f); // one second of 0.02 s frames: 50 steps
    EXPECT_EQ(Probe::count("p:fixedUpdate"), 50);
    engine.time().timeScale = 0.0f;
    world.frames(50, 0.02f);
    EXPECT_EQ(Probe::count("p:fixedUpdate"), 50);
    EXPECT_EQ(Probe::count("p:update"), 100) << "frames go on while paused";
    engine.time().timeScale = 1.0f;
    world.frames(1, 1.0f); // bounded to 1/3 s, and to at most 8 steps a frame
    // A third of a second holds 16 whole steps of 0.02 s, so the cap of 8 decides: 50 + 8.
    EXPECT_EQ(Probe::count("p:fixedUpdate"), 58);
}
