/*
 * Drives an animation state with a bool parameter and counts how often the event attached to that
 * state fires, reading the count from the probe's shared call log.
 */
#include "engine/AnimationController.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A one-second looping "Swing" entered on a bool, and a moment at its middle that calls a probe.
const char* kScene = R"([
  {"id": "probe", "components": [{"type": "Probe", "label": "p"}]},
  {"id": "arm", "components": [
    {"type": "AnimationController", "clips": [{"name": "Swing", "length": 1, "loop": true, "tracks": []}],
     "parameters": [{"name": "swinging"}],
     "layers": [{"states": [{"name": "Rest"}, {"name": "Swing", "clip": "Swing"}], "transitions": [
       {"from": "Rest", "to": "Swing", "when": [{"parameter": "swinging"}]},
       {"from": "Swing", "to": "Rest", "when": [{"parameter": "swinging", "value": false}]}]}]},
    {"type": "StateEvent", "state": "Swing", "at": 0.5,
     "onTime": [{"target": "probe", "component": "Probe", "handler": "Level", "arg": 3}]}]}])";

// Frames last 1/60 s. After entry, 20 frames reach 0.33 of the loop, 40 reach 0.67 and pass the
// mark at 0.5, and 100 reach 1.67 and pass it again at 1.5. Leaving and entering again starts from
// zero, so 40 more frames give the third call.
TEST(StateEvent, RunsItsBindingsOncePerLoopAtItsMomentAndAfreshOnReentry) {
    gk::test::TestWorld world;
    world.open(kScene);
    // The log is static and outlives a world, so entries from earlier tests or from loading must
    // go before counting.
    gk::test::Probe::calls.clear();
    world.frames(30);
    EXPECT_EQ(gk::test::Probe::count("p:level 3"), 0) << "not in the state";
    world.component<gk::AnimationController>("arm").setBool("swinging", true);
    world.frames(20);
    EXPECT_EQ(gk::test::Probe::count("p:level 3"), 0) << "a third of a loop in";
    world.frames(20);
    EXPECT_EQ(gk::test::Probe::count("p:level 3"), 1);
    world.frames(60);
    EXPECT_EQ(gk::test::Probe::count("p:level 3"), 2) << "once more a loop later";
    world.component<gk::AnimationController>("arm").setBool("swinging", false);
    world.frames(5);
    world.component<gk::AnimationController>("arm").setBool("swinging", true);
    world.frames(40);
    EXPECT_EQ(gk::test::Probe::count("p:level 3"), 3) << "a new stay counts from its start";
}

} // namespace
