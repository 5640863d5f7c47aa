/*
 * Plays rewarded-ad outcomes against the ads controller in a small JSON world, with the local ad
 * service standing in for a real one. A test picks a reward by writing gk::fact::nextReward, then
 * either hands the reward to the controller directly or plays a video and closes it. Some effects
 * are checked at once, others only after the next frame, when the controller acts on the flags the
 * reward left. Those flags live in gk::fact and not in the scene, so a test sets its choice just
 * before it needs it.
 */
#include "services/AdsDemoScript.h"

#include "engine/Collider.h"
#include "monsters/DonkeyController.h"
#include "monsters/GorrakAttack.h"
#include "platform/local/LocalAds.h"
#include "services/ItmsandHntsAccess.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// The controller with every reference filled, a capture volume that names the same objects, and
// the unlock objects hidden.
std::string controllerScene(bool withVignette = true) {
    // Each entry begins with a comma because the list is appended after the controller's last
    // fixed member; the first one reads , "Item_1": "item1".
    std::string items;
    for (int i = 1; i <= 12; ++i) items += ", \"Item_" + std::to_string(i) + "\": \"item" + std::to_string(i) + "\"";
    std::string objects = R"([
      {"id": "player", "name": "Player", "position": [3, 1, 4], "rotation": [0, 70, 0], "components": [{"type": "BoxCollider"}]},
      {"id": "spawn", "position": [0, 1, -46]},
      {"id": "g1"}, {"id": "g2"}, {"id": "attack", "active": false}, {"id": "die", "active": false},
      {"id": "pen", "active": false}, {"id": "loading", "active": false},
      {"id": "bar", "scale": [0, 0.9, 1]}, {"id": "label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "reach", "components": [{"type": "GorrakAttack", "MainGorrak1": "g1", "MainGorrak2": "g2",
        "GorrakAttacking": "attack", "DiePanel": "die", "Playerr": "player"}]},)";
    // The trailing comma is valid JSON here because the ads object always follows the twelve
    // items.
    for (int i = 1; i <= 12; ++i) objects += "{\"id\": \"item" + std::to_string(i) + "\", \"active\": false},";
    objects += R"({"id": "ads", "components": [{"type": "RectTransform"}, {"type": "AdsDemoScript", "thiss": "loading",
        "GorrakAttck": "attack", "gorrakk1": "g1", "gorrakk2": "g2", "Player": "player", "SpawnPoint": "spawn",
        "DiePanel": "die", "Playerrr": "player", "donkeyy": "pen", "bar": "bar", "loadingText": "label",
        "vignetteEfectVolue": 0.4)" +
               items + R"(}, {"type": "ItmsandHntsAccess"}]})";
    // The optional object brings its own leading comma, so the array stays valid without it. Its
    // colour starts at alpha 1 and red 0.2, which lets a test tell a changed alpha from a replaced
    // colour.
    if (withVignette)
        objects +=
            R"(, {"id": "vignette", "name": "VignetteEfect", "parent": "ads", "components": [{"type": "RectTransform"},
          {"type": "Image", "color": [0.2, 0.1, 0, 1]}]})";
    return objects + "]";
}

struct AdsWorld {
    gk::test::TestWorld world;
    gk::Engine* engine = nullptr;
    explicit AdsWorld(bool withVignette = true) {
        world.write("Game.json", "{\"objects\": " + controllerScene(withVignette) + "}");
        world.write("Other.json", R"({"objects": [{"id": "x"}]})");
        world.write("Third.json", R"({"objects": [{"id": "arrived"}]})");
        // The order gives the build indices: Game is 0, Other is 1 and Third is 2. The constructor
        // opens index 0, and reward kind 16 must end in index 2.
        world.build({"Game.json", "Other.json", "Third.json"});
        engine = &world.start();
        // The tests count on these short times: after one frame the video is still loading, after
        // ten it is loaded. Settings and service are in place before the scene opens, so the
        // controller meets them from its first frame.
        engine->setSetting("adsLoadSeconds", "0.1");
        engine->setSetting("adsVideoSeconds", "1");
        engine->setSetting("adsRewardedUnitId", "unit");
        engine->setAds(std::make_unique<gk::LocalAds>(*engine));
        std::string error;
        if (!engine->openScene(0, error)) throw std::runtime_error(error);
    }
    gk::AdsDemoScript& ads() { return world.component<gk::AdsDemoScript>("ads"); }
    // The unchecked cast holds only because the constructor installed a LocalAds; a test that
    // swaps the service must not call this.
    gk::LocalAds& service() { return *static_cast<gk::LocalAds*>(engine->ads()); }
    bool logged(const std::string& text) const {
        // Searches every line logged so far for a part of the text, so it tells that something was
        // logged, not when or how often.
        for (const auto& l : engine->log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Plays the loaded video to its end and closes it.
    void watch() {
        // Needs a video that has finished loading, so callers run about ten frames first. The
        // assertion below leaves only this helper when it fails; the calling test goes on.
        ads().loadRwrd();
        world.frames(1);
        ASSERT_TRUE(service().covering());
        while (!service().played()) world.frames(1);
        // A frame of zero length delivers the press without moving the video's time on.
        service().frame(0.0f, {{gk::PointerChange::Down, 0, closeCentre()}});
        world.frames(2);
    }
    glm::vec2 closeCentre() {
        // The button is a corner in x and y with its size in z and w, so half the size is added to
        // reach the middle.
        glm::vec4 b = gk::LocalAds::closeButton(engine->input().screenSize());
        return {b.x + b.z / 2, b.y + b.w / 2};
    }
};

TEST(AdsDemoScript, StartsWithTheVignetteTheStoredUnlocksAndALoadingVideo) {
    gk::test::TestWorld probe; // resets the shared flags before the stored values are set
    AdsWorld w;
    // The scene is already open, but the controller has not run a frame yet, so values stored now
    // still count as the ones it finds at its start.
    w.engine->store().setInt("Item3", 1);
    w.engine->store().setInt("Item4", 2); // only 1 unlocks
    w.world.frames(1);
    // The alpha comes from the controller's 0.4 while red keeps the image's own 0.2: only the
    // opacity is overwritten.
    EXPECT_FLOAT_EQ(w.world.component<gk::Image>("vignette").color.a, 0.4f);
    EXPECT_FLOAT_EQ(w.world.component<gk::Image>("vignette").color.r, 0.2f);
    EXPECT_TRUE(gk::AdsDemoScript::unlocked(3));
    EXPECT_FALSE(gk::AdsDemoScript::unlocked(4));
    EXPECT_TRUE(w.world.object("item3").activeSelf()) << "shown from the first frame";
    EXPECT_FALSE(w.world.object("item4").activeSelf());
    w.world.frames(10);
    EXPECT_TRUE(w.logged("HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(w.service().iosPauseOnBackground());
    EXPECT_TRUE(w.logged("test devices: SIMULATOR"));
}

TEST(AdsDemoScript, MissingVignetteIsLoggedAndTheStartGoesOn) {
    AdsWorld w(false);
    w.world.frames(10);
    // The load message below comes later in the start than the vignette, so seeing both shows that
    // the missing object did not cut the start short.
    EXPECT_TRUE(w.logged("no vignette"));
    EXPECT_TRUE(w.logged("HandleRewardedAdLoaded event received"));
}

// One reward kind and everything it may change; the test also checks that nothing else changed.
struct Reward {
    int whatAd;
    int unlock; // 0: none
    bool rev, donkey;
};

class AdsDemoScriptReward : public testing::TestWithParam<Reward> {};

TEST_P(AdsDemoScriptReward, GrantsOnlyTheChosenKind) {
    const Reward& r = GetParam();
    AdsWorld w;
    w.world.frames(1);
    gk::fact::nextReward = r.whatAd;
    // Called directly, so no video is needed. No frame runs before the checks, which therefore see
    // the revival flag before the controller uses it up.
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    for (int n = 1; n <= 12; ++n) {
        // All twelve are checked for each kind: 7 must set flag 7 and store Item7 as 1, and leave
        // the other eleven locked in both places.
        EXPECT_EQ(gk::AdsDemoScript::unlocked(n), n == r.unlock) << "unlock " << n;
        EXPECT_EQ(w.engine->store().getInt("Item" + std::to_string(n)), n == r.unlock ? 1 : 0) << "Item" << n;
    }
    EXPECT_EQ(gk::fact::revivalDue, r.rev);
    EXPECT_EQ(gk::fact::donkeyReward, r.donkey);
    EXPECT_FALSE(w.world.object("loading").activeSelf());
    EXPECT_EQ(gk::fact::nextReward, r.whatAd) << "never reset";
}

// Kinds 1, 7 and 12 cover the ends and the middle of the unlock range, 13 the revival and 15 the
// donkey; 0, -1, 14 and 17 must grant nothing. Kind 16 has its own test, since it shows the
// loading object that this one expects hidden.
INSTANTIATE_TEST_SUITE_P(AdsDemoScript, AdsDemoScriptReward,
                         testing::Values(Reward{0, 0, false, false}, Reward{1, 1, false, false},
                                         Reward{7, 7, false, false}, Reward{12, 12, false, false},
                                         Reward{13, 0, true, false}, Reward{14, 0, false, false},
                                         Reward{15, 0, false, true}, Reward{17, 0, false, false},
                                         Reward{-1, 0, false, false}),
                         [](const testing::TestParamInfo<Reward>& info) {
                             // Test names may not hold a minus sign, so -1 becomes WhatAdMinus1
                             // and 13 becomes WhatAd13.
                             int kind = info.param.whatAd;
                             return (kind < 0 ? "WhatAdMinus" : "WhatAd") + std::to_string(std::abs(kind));
                         });

TEST(AdsDemoScript, RevivalAtTheNextFrameMovesThePlayerWithoutTurningIt) {
    AdsWorld w;
    w.world.frames(1);
    auto& attack = w.world.component<gk::GorrakAttack>("reach");
    // The capture is called by hand with the player's collider, so no physics contact is needed.
    // It hides the player, which is the state a revival has to undo.
    attack.onTriggerEnter(*w.world.object("player").getComponent<gk::Collider>());
    ASSERT_FALSE(w.world.object("player").activeSelf());
    // Read after the capture, so it is the rotation the player has just before the revival.
    glm::quat turned = w.world.object("player").transform().rotation();
    gk::fact::nextReward = 13;
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    w.world.frames(1);
    EXPECT_FALSE(gk::fact::revivalDue);
    EXPECT_TRUE(w.world.object("player").activeSelf());
    EXPECT_TRUE(w.world.object("g1").activeSelf());
    EXPECT_TRUE(w.world.object("g2").activeSelf());
    EXPECT_FALSE(w.world.object("attack").activeSelf());
    EXPECT_FALSE(w.world.object("die").activeSelf());
    glm::vec3 at = w.world.object("player").transform().position();
    // The player began at (3, 1, 4); this is the position of the spawn object.
    EXPECT_NEAR(glm::distance(at, glm::vec3(0, 1, -46)), 0.0f, 1e-4f);
    glm::quat now = w.world.object("player").transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(now, turned)), 1.0f, 1e-5f);
}

TEST(AdsDemoScript, CaptureBetweenTheRewardAndTheNextFrameCancelsTheRevival) {
    AdsWorld w;
    w.world.frames(1);
    auto& attack = w.world.component<gk::GorrakAttack>("reach");
    gk::Collider& player = *w.world.object("player").getComponent<gk::Collider>();
    attack.onTriggerEnter(player);
    gk::fact::nextReward = 13;
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    // Shown by hand so that a second capture can fall between the reward and the frame that would
    // carry out the revival.
    w.world.object("player").setActive(true);
    attack.onTriggerEnter(player); // caught again before the controller's frame
    // Two frames, so that a revival merely delayed by one would still be noticed.
    w.world.frames(2);
    EXPECT_FALSE(w.world.object("player").activeSelf());
    EXPECT_TRUE(w.world.object("die").activeSelf());
    EXPECT_TRUE(w.world.object("attack").activeSelf());
}

TEST(AdsDemoScript, DonkeyRewardShowsThePenAndClearsTheDonkeyEveryFrameUntilRemoved) {
    AdsWorld w;
    w.world.frames(1);
    gk::fact::nextReward = 15;
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    EXPECT_FALSE(w.world.object("pen").activeSelf()) << "applied at the controller's next frame";
    w.world.frames(1);
    EXPECT_TRUE(w.world.object("pen").activeSelf());
    EXPECT_FALSE(gk::fact::donkeyInPen);
    // Setting the flag again shows that the clearing repeats and did not happen just once when the
    // reward arrived.
    gk::fact::donkeyInPen = true;
    w.world.frames(1);
    EXPECT_FALSE(gk::fact::donkeyInPen) << "cleared again while the reward lasts";
    gk::fact::donkeyReward = false; // as removeDonkey does
    gk::fact::donkeyInPen = true;
    w.world.frames(1);
    EXPECT_TRUE(gk::fact::donkeyInPen);
}

TEST(AdsDemoScript, WatchedVideoGrantsTheChoiceAndASecondVideoGrantsItAgain) {
    AdsWorld w;
    w.world.frames(10);
    auto& selector = w.world.component<gk::ItmsandHntsAccess>("ads");
    // Goes through the named handler, as a button would; Access6 writes kind 7, hence the checks
    // on unlock 7.
    selector.type().handler("Access6")->invoke(selector, gk::Value());
    w.watch();
    EXPECT_TRUE(gk::AdsDemoScript::unlocked(7));
    EXPECT_EQ(w.engine->store().getInt("Item7"), 1);
    EXPECT_TRUE(w.world.object("item7").activeSelf());
    // With the store emptied, a 1 found later can only have been written by the second reward.
    w.engine->store().eraseAll();
    w.world.frames(10); // the next video loads after the close
    w.watch();
    EXPECT_EQ(w.engine->store().getInt("Item7"), 1) << "WhatAd still selects unlock 7";
}

TEST(AdsDemoScript, ClosingEarlyEarnsNothingAndLoadsTheNext) {
    AdsWorld w;
    w.world.frames(10);
    gk::fact::nextReward = 2;
    w.ads().loadRwrd();
    // Five frames put the video on screen but end before its one second is over, so the close
    // comes before the reward is earned.
    w.world.frames(5);
    ASSERT_TRUE(w.service().covering());
    w.service().frame(0.0f, {{gk::PointerChange::Down, 0, w.closeCentre()}});
    w.world.frames(10);
    EXPECT_FALSE(gk::AdsDemoScript::unlocked(2));
    EXPECT_TRUE(w.logged("HandleRewardedAdClosed event received"));
    EXPECT_EQ(w.engine->store().getInt("Item2"), 0);
    w.ads().loadRwrd();
    w.world.frames(1);
    EXPECT_TRUE(w.service().covering()) << "the next video was loaded after the close";
}

TEST(AdsDemoScript, ErasingLocksTheUnlocksAtTheNextStartOnly) {
    AdsWorld w;
    w.world.frames(1);
    gk::fact::nextReward = 9;
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    w.world.frames(1);
    // The unlock flags are kept apart from the store, so erasing it changes nothing in the running
    // scene.
    w.engine->store().eraseAll();
    w.world.frames(1);
    EXPECT_TRUE(w.world.object("item9").activeSelf()) << "stays shown until the scene is left";
    std::string error;
    // Opening the scene again gives the controller a new start, which reads the emptied store and
    // locks number 9.
    ASSERT_TRUE(w.engine->openScene(0, error)) << error;
    w.world.frames(1);
    EXPECT_FALSE(gk::AdsDemoScript::unlocked(9));
    EXPECT_FALSE(w.world.object("item9").activeSelf());
}

TEST(AdsDemoScript, StartVideoLoadsBuildIndexTwoThroughTheLoadingScreen) {
    AdsWorld w;
    w.world.frames(1);
    gk::fact::nextReward = 16;
    w.ads().HandleUserEarnedReward(gk::AdReward{});
    // Checked with no frame in between: the reward itself shows the loading object and sets the
    // label.
    EXPECT_TRUE(w.world.object("loading").activeSelf());
    EXPECT_EQ(w.world.component<gk::Text>("label").text, "%");
    // The sequence is the loading screen's own (its hold at 90% is tested with it); here: it runs
    // to the scene of build index 2.
    // The scene is read off the main loop, so a loaded machine may need more frames: wait on the
    // wall clock, not on a frame count.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (w.engine->activeScene()->name() == "Game" && std::chrono::steady_clock::now() < giveUp) w.world.frames(1);
    // The loop also ends when the time runs out; this check tells the two endings apart.
    EXPECT_EQ(w.engine->activeScene()->name(), "Third");
}

TEST(AdsDemoScript, ForcedFailuresAreLoggedWithTheServiceMessageAndGrantNothing) {
    struct Case {
        const char* force;
        const char* line;
    };
    // The first two fail while loading, the third only when the video is to be shown, which is why
    // the test also asks for the video.
    for (Case c : {Case{"nofill", "HandleRewardedAdFailedToLoad event received with message: No fill"},
                   Case{"loadfail", "HandleRewardedAdFailedToLoad event received with message: Network error"},
                   Case{"showfail",
                        "HandleRewardedAdFailedToShow event received with message: The video could not be played"}}) {
        // Made anew for each case so that shared flags from the case before cannot pass for a
        // result of this one.
        gk::test::TestWorld reset;
        AdsWorld w;
        // Set before the first frame, so that the controller's first load already meets the forced
        // failure.
        w.engine->setSetting("adsForce", c.force);
        w.world.frames(10);
        gk::fact::nextReward = 1;
        w.ads().loadRwrd();
        w.world.frames(120);
        EXPECT_TRUE(w.logged(c.line)) << c.force;
        EXPECT_FALSE(w.service().covering()) << c.force;
        EXPECT_FALSE(gk::AdsDemoScript::unlocked(1)) << c.force;
        EXPECT_EQ(w.engine->store().getInt("Item1"), 0) << c.force;
    }
}

TEST(AdsDemoScript, NotReadyIsOneLogLine) {
    AdsWorld w;
    w.world.frames(1); // loading, not loaded
    w.ads().loadRwrd();
    // The request is answered with the log line alone; the next frame shows that no video opened
    // for it afterwards.
    EXPECT_TRUE(w.logged("Rewarded ad is not ready yet"));
    w.world.frames(1);
    EXPECT_FALSE(w.service().covering());
}

} // namespace
