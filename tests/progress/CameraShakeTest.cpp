/*
 * Runs CameraShake on small scenes and watches localPosition: it has to stay within the shake
 * amount of its rest, return to that rest exactly, and belong to the right object. The time left
 * to shake is kept in shakeDuration, which runs down to zero and is not refilled when the object
 * is shown again.
 */
#include "engine/Math.h"
#include "progress/CameraShake.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using gk::CameraShake;
using gk::vec3;

// The rig stands at x 10, so a shake that mixed up world and local positions would miss the
// camera's rest by far.
const char* kRig = R"([
  {"id": "rig", "position": [10, 0, 0], "components": []},
  {"id": "camera", "parent": "rig", "position": [0, 1.6, 0], "components": [
    {"type": "CameraShake", "shakeDuration": 2, "shakeAmount": 0.5, "decreaseFactor": 1}]}
])";

} // namespace

TEST(CameraShake, ShakesWithinTheAmountForTwoSecondsThenRestsExactly) {
    gk::test::TestWorld world;
    gk::Random::seed(7);
    world.open(kRig);
    gk::Transform& t = world.object("camera").transform();
    const vec3 rest(0.0f, 1.6f, 0.0f);
    // Without this the distance check alone would also pass for a camera that never moves.
    bool moved = false;
    for (int frame = 0; frame < 120; ++frame) { // two seconds at 60 frames a second
        world.frames(1);
        moved = moved || t.localPosition != rest;
        EXPECT_LE(glm::length(t.localPosition - rest), 0.5f + 1e-5f) << "frame " << frame;
    }
    EXPECT_TRUE(moved);
    // Two frames past the two seconds, so rounding in the summed frame times cannot leave a last
    // bit of shake.
    world.frames(2);
    EXPECT_EQ(t.localPosition, rest);
    EXPECT_EQ(world.component<CameraShake>("camera").shakeDuration, 0.0f);
}

TEST(CameraShake, ShakesItsOwnObjectUnlessToldAnother) {
    gk::test::TestWorld world;
    gk::Random::seed(3);
    world.open(R"([
      {"id": "self", "components": [{"type": "CameraShake", "shakeDuration": 1}]},
      {"id": "driver", "components": [{"type": "CameraShake", "shakeDuration": 1, "camTransform": "other"}]},
      {"id": "other", "components": []}
    ])");
    world.frames(1);
    EXPECT_NE(world.object("self").transform().localPosition, vec3(0.0f));
    EXPECT_NE(world.object("other").transform().localPosition, vec3(0.0f));
    EXPECT_EQ(world.object("driver").transform().localPosition, vec3(0.0f));
}

TEST(CameraShake, ShowingAgainTakesTheNewRestAndDoesNotRefillTheBudget) {
    gk::test::TestWorld world;
    world.open(kRig);
    gk::SceneObject& camera = world.object("camera");
    // 130 frames are 2.17 s, enough to use up the two seconds.
    world.frames(130);
    camera.setActive(false);
    // Changed while hidden, so showing the camera again has to take this as the new rest; a
    // refilled budget would still be shaking it ten frames later.
    camera.transform().localPosition = vec3(0.0f, 2.0f, 0.0f);
    camera.setActive(true);
    world.frames(10);
    EXPECT_EQ(camera.transform().localPosition, vec3(0.0f, 2.0f, 0.0f));
}
