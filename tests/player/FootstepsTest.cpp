/*
 * Checks which clip the walker's AudioSource holds as the walker is moved between boxes of ground,
 * and what happens to a step that is already sounding. Both tests set the position by hand, run
 * frames so that Footsteps can react, and read clip and pitch back from the source.
 */
#include "engine/Audio.h"
#include "player/Footsteps.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The street, the rooms' boards below, and a stone cellar among the rooms.
const char* kGround = R"([
  {"id": "walker", "position": [0, 1, 0], "components": [{"type": "AudioSource", "clip": "footstep"}, {"type": "Footsteps"}]},
  {"id": "street", "position": [0, 1, 0], "components": [{"type": "GroundSound", "clip": "footstep", "size": [8, 4, 100]}]},
  {"id": "rooms", "position": [0, -40, 0], "components": [{"type": "GroundSound", "clip": "footstep_wood", "size": [100, 10, 100]}]},
  {"id": "cellar", "position": [30, -40, -16], "rotation": [0, 90, 0], "components": [{"type": "GroundSound", "clip": "footstep_stone", "size": [8, 10, 12]}]}
])";

struct Ground {
    const char* where;
    gk::vec3 at;
    const char* clip;
};

TEST(Footsteps, SoundOfTheGroundUnderfoot) {
    // The cellar is 8 by 12 around x 30, z -16 and turned by 90 degrees, so it covers x 24 to 36
    // and z -20 to -12. The point at x 35 is inside only because of the turn, and the one at z -11
    // is outside only because of it. Both lie in the rooms' box too, so the cellar has to win
    // there.
    const Ground cases[] = {
        {"on the street", {2, 1, 30}, "footstep"},
        {"on the grass beside it", {6, 1, 30}, "footstep_grass"},
        {"in a room", {-20, -39, 10}, "footstep_wood"},
        {"in the cellar, inside the rooms' box: turned, it is 12 m east to west", {35, -39, -16}, "footstep_stone"},
        {"just outside the cellar, 8 m north to south", {31, -39, -11}, "footstep_wood"},
    };
    gk::test::TestWorld world;
    world.open(kGround);
    auto& steps = world.component<gk::AudioSource>("walker");
    for (const Ground& g : cases) {
        world.object("walker").transform().setPosition(g.at);
        world.frames(1);
        EXPECT_EQ(steps.clip, g.clip) << g.where;
    }
}

TEST(Footsteps, KeepsAStepItsSoundAndVariesThePitchOfTheNext) {
    gk::test::TestWorld world;
    world.open(kGround);
    auto& steps = world.component<gk::AudioSource>("walker");
    std::set<float> pitches;
    for (int i = 0; i < 4; ++i) {
        world.frames(1);
        steps.play();
        pitches.insert(steps.pitch);
        // Moved while the step still sounds: the clip must hold for the 5 frames and change within
        // the 30 after them.
        world.object("walker").transform().setPosition({-20, -39, 10});
        world.frames(5);
        EXPECT_EQ(steps.clip, "footstep") << "the step started on the street sounds to its end";
        world.frames(30);
        EXPECT_EQ(steps.clip, "footstep_wood");
        world.object("walker").transform().setPosition({0, 1, 0});
        world.frames(30);
    }
    // Four steps are played, and one chance repeat of a pitch is allowed.
    EXPECT_GE(pitches.size(), 3u);
    for (float p : pitches) EXPECT_NEAR(p, 1.0f, 0.061f);
}

} // namespace
