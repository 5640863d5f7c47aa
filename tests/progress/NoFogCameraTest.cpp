/*
 * Renders three cameras and checks that turning fog off for the middle one stays with that camera.
 * The expected order follows the cameras' depth.
 */
#include "progress/NoFogCamera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

TEST(NoFogCamera, ItsCameraDrawsWithItsOwnFogAndTheOthersWithTheScenes) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "main", "components": [{"type": "Camera", "depth": 0}]},
      {"id": "panel", "components": [{"type": "Camera", "depth": 1}, {"type": "NoFogCamera", "AllowFog": false}]},
      {"id": "late", "components": [{"type": "Camera", "depth": 2}]}
    ])");
    world.engine().renderSettings().fog.enabled = true;
    world.frames(1);
    const auto& cameras = world.engine().view().cameras;
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_TRUE(cameras[0].fog.enabled);
    EXPECT_FALSE(cameras[1].fog.enabled);
    // This camera draws after the one without fog, so it shows that the scene's fog was put back
    // in between.
    EXPECT_TRUE(cameras[2].fog.enabled);
    EXPECT_TRUE(world.engine().renderSettings().fog.enabled);
    EXPECT_TRUE(world.component<gk::NoFogCamera>("panel").FogOn);
}
