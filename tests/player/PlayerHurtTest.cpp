/*
 * Sends one damage message to a player and follows the red flash, the camera shake and the
 * vibration from before the hit, through their start, until flash and shake have gone back to
 * rest.
 */
#include "player/PlayerHurt.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerHurt, AHitFlashesRedAndShakesTheCamera) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "player", "name": "Player", "components": [
        {"type": "PlayerHurt", "flash": "flash", "shake": "player"},
        {"type": "CameraShake", "camTransform": "camera", "shakeAmount": 0.05}]},
      {"id": "camera", "parent": "player", "position": [0, 0.7, 0]},
      {"id": "flash", "components": [{"type": "ScreenFade", "fadeColor": [0.7, 0, 0, 0], "fadeState": "OutEnd", "fadeSpeed": 1.6}]}])");
    world.frames(3);
    auto& fade = world.component<gk::ScreenFade>("flash");
    EXPECT_EQ(fade.fadeColor.a, 0.0f) << "clear until hit";
    EXPECT_EQ(world.object("player").sendMessage("ReceiveDamage", 15.75f), 1);
    world.frames(2);
    EXPECT_GT(fade.fadeColor.a, 0.5f);
    EXPECT_NE(world.object("camera").transform().localPosition, gk::vec3(0, 0.7f, 0)) << "shaking";
    EXPECT_EQ(world.engine().input().vibrations(), 1);
    world.frames(60);
    // The comparison is exact, so after these 60 frames the alpha must have reached 0 and the
    // camera its starting position, with no small remainder left.
    EXPECT_EQ(fade.fadeColor.a, 0.0f) << "cleared again";
    EXPECT_EQ(world.object("camera").transform().localPosition, gk::vec3(0, 0.7f, 0)) << "back at rest";
    EXPECT_EQ(world.component<gk::PlayerHurt>("player").hits, 1);
}

} // namespace
