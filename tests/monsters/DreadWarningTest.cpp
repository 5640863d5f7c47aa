/*
 * Checks how DreadWarning turns the watching monsters into one level from 0 to 1, which drives the
 * opacity of a vignette and the volume and pitch of a heartbeat. The fixture opens a scene with
 * two monsters at different distances and flips their isIdle flag by hand; there is no chase in
 * the scene to set it. The tests then run frames at 60 to the second and compare the level with
 * what the image and the audio source show.
 */
#include "engine/AnimationController.h"
#include "engine/Audio.h"
#include "engine/ui/Graphic.h"
#include "monsters/DreadWarning.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Two watchers whose sight the test sets as the chase does ("isIdle" false: it sees the player).
const char* kWatched = R"([
  {"id": "player", "position": [0, 1, 0]},
  {"id": "near", "position": [0, 1, 8], "components": [{"type": "AnimationController", "parameters": [{"name": "isIdle", "value": true}]}]},
  {"id": "far", "position": [0, 1, 18], "components": [{"type": "AnimationController", "parameters": [{"name": "isIdle", "value": true}]}]},
  {"id": "heart", "components": [{"type": "AudioSource", "clip": "heartbeat", "loop": true, "volume": 0.8}]},
  {"id": "edge", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0.3], "sprite": "vignette"}]},
  {"id": "dread", "components": [{"type": "DreadWarning", "monsters": ["near", "far"], "player": "player",
    "heartbeat": "heart", "edge": "edge", "riseTime": 0.5, "fallTime": 2, "edgeOpacity": 0.9}]}
])";

class DreadWarningTest : public testing::Test {
protected:
    void SetUp() override { world.open(kWatched); }
    // The flag is the inverse of seeing: a monster that is not idle has the player in sight.
    void sees(const char* id, bool seeing) { world.component<gk::AnimationController>(id).setBool("isIdle", !seeing); }
    float edge() { return world.component<gk::Image>("edge").color.a; }
    gk::AudioSource& heart() { return world.component<gk::AudioSource>("heart"); }
    float level() { return world.component<gk::DreadWarning>("dread").level(); }
    gk::test::TestWorld world;
};

TEST_F(DreadWarningTest, IsCalmWhileNoMonsterSeesThePlayer) {
    world.frames(60);
    EXPECT_EQ(level(), 0.0f);
    EXPECT_FLOAT_EQ(edge(), 0.3f) << "the vignette rests where its owner put it";
    EXPECT_FALSE(heart().isPlaying());
}

TEST_F(DreadWarningTest, ASightingDarkensTheEdgeAndStartsTheHeartStrongerTheNearer) {
    sees("far", true);
    world.frames(60);
    float farLevel = level();
    // Being seen gives 0.4, and nearness adds up to 0.6 more: at 18 m that is 0.4 + 0.12 = 0.52.
    EXPECT_NEAR(farLevel, 0.4f + 0.6f * 0.2f, 1e-3f) << "18 m: a little more than being seen at all";
    EXPECT_TRUE(heart().isPlaying());
    // The opacity runs from its resting 0.3 to the edgeOpacity of 0.9, so a level of 0.52 gives
    // 0.612. The volume is a share of the source's own 0.8, here 0.416.
    EXPECT_NEAR(edge(), 0.3f + 0.6f * farLevel, 1e-4f);
    EXPECT_NEAR(heart().volume, 0.8f * farLevel, 1e-4f);
    sees("near", true);
    world.frames(60);
    EXPECT_FLOAT_EQ(level(), 1.0f) << "the nearest watcher counts";
    EXPECT_GT(heart().pitch, 1.5f) << "the heart races";
}

TEST_F(DreadWarningTest, RisesFastAndEbbsSlowlyOnceOutOfSight) {
    sees("near", true);
    world.frames(30);
    EXPECT_FLOAT_EQ(level(), 1.0f) << "full within half a second";
    sees("near", false);
    world.frames(60);
    EXPECT_NEAR(level(), 0.5f, 0.02f);
    EXPECT_TRUE(heart().isPlaying());
    // The fall from 1 to 0 takes 2 s, or 120 frames; the 121st leaves room for rounding in the
    // summed steps.
    world.frames(61);
    EXPECT_EQ(level(), 0.0f);
    EXPECT_FALSE(heart().isPlaying());
    EXPECT_FLOAT_EQ(edge(), 0.3f) << "given back as it was";
}

TEST_F(DreadWarningTest, TakesTheVignetteFromWhereItsOwnerSetsIt) {
    world.frames(2);
    world.component<gk::Image>("edge").color.a = 0.5f; // the ads set it up after this started
    // A calm frame passes between the owner's change and the sighting, so that 0.5 is taken up as
    // the new resting value.
    world.frames(1);
    sees("near", true);
    world.frames(60);
    EXPECT_FLOAT_EQ(edge(), 0.9f);
    sees("near", false);
    world.frames(200);
    EXPECT_FLOAT_EQ(edge(), 0.5f);
}

// The flag alone does not count: the monster's object must be active too.
TEST_F(DreadWarningTest, AHiddenMonsterWatchesNoOne) {
    sees("near", true);
    world.object("near").setActive(false);
    world.frames(60);
    EXPECT_EQ(level(), 0.0f);
    EXPECT_FLOAT_EQ(edge(), 0.3f);
}

} // namespace
