/*
 * Checks which of the donkey, the empty pen and the offer are shown when the scene starts, given
 * the flags in gk::fact. Each test opens the scene, sets the flags and only then runs a frame, in
 * which the controller applies them to the objects. The last test also takes the reward back
 * through removeDonkey() and reloads the scene to see the change.
 */
#include "monsters/DonkeyController.h"
#include "services/AdsDemoScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The donkey and its empty pen both hidden in the file; the offer shown.
const char* kScene = R"([
  {"id": "offer"}, {"id": "donkey", "active": false}, {"id": "empty", "active": false},
  {"id": "controller", "components": [{"type": "DonkeyController", "donkeyPanell": "offer", "donkeyRemove": "empty",
    "donkeyAdd": "donkey"}]}])";

struct Start {
    const char* what;
    bool donkey, donkeyPanel; // the flags as the scene starts
    bool donkeyShown, emptyShown, offerShown;
};

class DonkeyControllerStart : public testing::TestWithParam<Start> {};

TEST_P(DonkeyControllerStart, ShowsFromTheFlags) {
    const Start& s = GetParam();
    gk::test::TestWorld world;
    world.open(kScene);
    // The flags go in after the scene is opened but before its first frame, since that frame is
    // when the controller acts on them.
    gk::fact::donkeyInPen = s.donkey;
    gk::fact::donkeyOffer = s.donkeyPanel;
    world.frames(1);
    EXPECT_EQ(world.object("donkey").activeSelf(), s.donkeyShown);
    EXPECT_EQ(world.object("empty").activeSelf(), s.emptyShown);
    EXPECT_EQ(world.object("offer").activeSelf(), s.offerShown);
}

// The donkey and the empty pen are opposites, and the offer needs both flags: in the third row its
// own flag is true, yet it stays hidden because the donkey is gone.
INSTANTIATE_TEST_SUITE_P(DonkeyController, DonkeyControllerStart,
                         testing::Values(Start{"first start of the run", true, true, true, false, true},
                                         Start{"after later", true, false, true, false, false},
                                         Start{"donkey reward earned", false, true, false, true, false},
                                         Start{"reward and later", false, false, false, true, false}),
                         [](const testing::TestParamInfo<Start>& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(DonkeyController, RemovingTheRewardBringsTheDonkeyBackAtTheNextStart) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(kScene);
    gk::fact::donkeyInPen = false;
    gk::fact::donkeyReward = true;
    world.frames(1);
    ASSERT_TRUE(world.object("empty").activeSelf());
    world.component<gk::DonkeyController>("controller").removeDonkey();
    EXPECT_TRUE(gk::fact::donkeyInPen);
    EXPECT_FALSE(gk::fact::donkeyReward);
    // The flags outlive the scene: the reloaded controller shows the donkey because donkeyInPen
    // kept the value removeDonkey() gave it.
    engine.loadScene(0);
    world.frames(2);
    EXPECT_TRUE(world.object("donkey").activeSelf());
    EXPECT_FALSE(world.object("empty").activeSelf());
    // This test does not set donkeyOffer, so the result rests on that flag being true from the
    // outset.
    EXPECT_TRUE(world.object("offer").activeSelf()) << "later was not pressed in this run";
}

} // namespace
