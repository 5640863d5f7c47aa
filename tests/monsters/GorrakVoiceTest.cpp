/*
 * Checks when a monster growls and stomps and how its pitch follows the distance to the player.
 * Each test opens a scene with a real chase, whose sight and walking decide what the voice does,
 * then counts how often each clip was played or reads the pitch of the growling source.
 */
#include "engine/Audio.h"
#include "monsters/GorrakVoice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A chasing monster at the origin facing +z with its voice, and the player `z` metres ahead (or
// behind, out of sight, when negative).
std::string scene(float z) {
    return R"([{"id": "player", "name": "Player", "position": [0, 0, )" + std::to_string(z) + R"(]},
      {"id": "monster", "components": [{"type": "chase", "player": "player"},
        {"type": "AnimationController", "parameters": [{"name": "isIdle", "value": true}, {"name": "isWalking"}, {"name": "isAttacking"}]},
        {"type": "GorrakVoice", "growl": "voice", "steps": "feet", "listener": "player"}]},
      {"id": "voice", "parent": "monster", "components": [{"type": "AudioSource", "clip": "growl", "spatial": true}]},
      {"id": "feet", "parent": "monster", "components": [{"type": "AudioSource", "clip": "stomp", "spatial": true}]}])";
}

TEST(GorrakVoice, GrowlsTheMomentItSeesThePlayerAndAgainWhileItComes) {
    gk::test::TestWorld world;
    world.open(scene(18.0f));
    gk::Audio& audio = world.engine().audio();
    world.frames(1);
    EXPECT_EQ(audio.plays("growl"), 1) << "no wait for the idle growl";
    world.frames(60 * 5);
    EXPECT_GE(audio.plays("growl"), 3);
    // The walk from 18 m to 10 m at 0.05 m a frame takes 160 frames, about 2.7 s, which leaves
    // time for five stomps at two a second.
    EXPECT_GE(audio.plays("stomp"), 5) << "twice a second while it walks the 8 m to its stop";
}

TEST(GorrakVoice, GrowlsHigherTheNearerItIs) {
    // Both distances lie within the 20 m of sight and beyond the 10 m stop, so both monsters see
    // the player and differ only in nearness.
    gk::test::TestWorld far, near;
    far.open(scene(19.0f));
    near.open(scene(11.0f));
    far.frames(1);
    near.frames(1);
    float farPitch = far.component<gk::AudioSource>("voice").pitch;
    float nearPitch = near.component<gk::AudioSource>("voice").pitch;
    EXPECT_GT(farPitch, 1.0f);
    EXPECT_GT(nearPitch, farPitch + 0.2f);
}

TEST(GorrakVoice, StandingUnawareItGrowlsOnlyNowAndThen) {
    gk::test::TestWorld world;
    world.open(scene(-15.0f));
    gk::Audio& audio = world.engine().audio();
    world.frames(60);
    EXPECT_EQ(audio.plays("growl"), 0);
    // In all 9 s have passed: growls fall at 1.5 s and 8.5 s, and a third would come only at 15.5
    // s.
    world.frames(60 * 8);
    EXPECT_EQ(audio.plays("growl"), 2) << "at 1.5 s, then 7 s later";
    EXPECT_EQ(audio.plays("stomp"), 0);
    EXPECT_EQ(world.component<gk::AudioSource>("voice").pitch, 1.0f);
}

} // namespace
