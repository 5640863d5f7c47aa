// The rate prompt asked for at a pickup waits for a calm moment: no monster chasing, no panel.

#include "engine/AnimationController.h"
#include "progress/CalmPrompt.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The request starts inactive, so the wait begins when a test switches it on. A settle of 1 is 60
// frames at the test world's usual rate.
const char* kScene = R"([
  {"id": "monster", "components": [{"type": "AnimationController",
    "parameters": [{"name": "isIdle", "kind": "bool", "value": true}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}]},
  {"id": "request", "active": false, "components": [{"type": "CalmPrompt", "prompt": "prompt", "monsters": ["monster"], "settle": 1}]},
  {"id": "prompt", "active": false},
  {"id": "panel", "active": false, "components": [{"type": "Panel"}]}
])";

struct CalmPromptWorld : ::testing::Test {
    gk::test::TestWorld world;
    void SetUp() override {
        world.open(kScene);
        world.frames(1);
    }
    // The parameter says idle, not chasing, so the value is turned round.
    void chasing(bool on) { world.component<gk::AnimationController>("monster").setBool("isIdle", !on); }
    bool prompted() { return world.object("prompt").activeSelf(); }
};

} // namespace

TEST_F(CalmPromptWorld, ShowsThePromptASecondIntoACalmMoment) {
    world.object("request").setActive(true);
    // 50 frames are 0.83 s, short of the settling second; the 12 after them bring it to 1.03 s.
    world.frames(50);
    EXPECT_FALSE(prompted());
    world.frames(12);
    EXPECT_TRUE(prompted());
    EXPECT_FALSE(world.object("request").activeSelf()) << "asked once, shown once";
}

TEST_F(CalmPromptWorld, WaitsWhileAMonsterChasesOrAPanelIsOpen) {
    chasing(true);
    world.object("request").setActive(true);
    world.frames(180);
    EXPECT_FALSE(prompted()) << "not mid-chase";
    chasing(false);
    world.object("panel").setActive(true);
    world.frames(180);
    EXPECT_FALSE(prompted()) << "not over another panel";
    world.object("panel").setActive(false);
    world.frames(30);
    chasing(true);
    // 30 calm frames and these 40 make 70, more than a second since the panel closed, so a timer
    // that ran on through the chase would have shown the prompt by now.
    world.frames(40);
    EXPECT_FALSE(prompted()) << "a chase in the settling second starts it over";
    chasing(false);
    // The full second is needed again from here: 62 frames are 1.03 s.
    world.frames(62);
    EXPECT_TRUE(prompted());
}
