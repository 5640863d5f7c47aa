// The garage: the scare once per save, the hand-over to the jail and back, the wheel count and
// the repaired car; the car's notices on entering; the win panel's events.

#include "areas/CarTrigger.h"
#include "areas/FinalScene.h"
#include "areas/GarageTrigger.h"
#include "areas/WheelIndicator.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

using gk::vec3;

// The garage volume at the origin, the car volume 20 m east, the gate sign 40 m east; the player
// starts 20 m south of all of them.
const char* kGarage = R"([
  {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, -20], "components": [{"type": "CharacterController"}]},
  {"id": "crate", "name": "Crate", "position": [20, 1, -20], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "RigidBody", "isKinematic": true}]},
  {"id": "garage", "name": "GarageVolume", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]},
    {"type": "GarageTrigger", "Player": "player", "canvas": "canvas", "GorrakAnim": "gorrakAnim", "jailController": "jail",
     "GorrakPanel": "gorrakPanel", "AnimCam": "animCam", "getWheelsPanel": "getWheels", "rateUs": "rateUs", "WheelsHint": "hint",
     "wheels": "wheels", "wheelsText": "count", "wheel1": "m1", "wheel2": "m2", "wheel3": "m3", "wheel4": "m4",
     "wheelsIndicator": "icon", "takeableWheel1": "w1", "takeableWheel2": "w2", "takeableWheel3": "w3", "takeableWheel4": "w4",
     "takeableWheel1Butt": "b1", "takeableWheel2Butt": "b2", "takeableWheel3Butt": "b3", "takeableWheel4Butt": "b4"}]},
  {"id": "canvas"}, {"id": "gorrakAnim", "active": false}, {"id": "jail", "active": false},
  {"id": "gorrakPanel", "active": false}, {"id": "animCam", "active": false}, {"id": "getWheels", "active": false},
  {"id": "rateUs"}, {"id": "hint", "active": false}, {"id": "wheels", "active": false},
  {"id": "count", "components": [{"type": "Text"}, {"type": "WheelIndicator", "wheelCountText": "plain", "garageTrigger": "garage"}]},
  {"id": "plain", "components": [{"type": "Text"}]},
  {"id": "m1", "active": false}, {"id": "m2", "active": false}, {"id": "m3", "active": false}, {"id": "m4", "active": false},
  {"id": "icon", "active": false},
  {"id": "w1", "parent": "wheels"}, {"id": "w2", "parent": "wheels"}, {"id": "w3", "parent": "wheels"}, {"id": "w4", "parent": "wheels"},
  {"id": "b1", "active": false}, {"id": "b2", "active": false}, {"id": "b3", "active": false}, {"id": "b4", "active": false},
  {"id": "car", "name": "CarVolume", "position": [20, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
    {"type": "CarTrigger", "textGetKey": "getKey", "textFixCar": "fixCar", "takeKeyButton": "getIn", "player": "player",
     "canvas": "canvas", "animCar": "animCar", "gorrakOutside": "gorrakOutside", "gate": "gate", "car": "standing",
     "finalPanel": "final", "gorrakReal": "gorrakReal"}]},
  {"id": "getKey", "active": false}, {"id": "fixCar", "active": false}, {"id": "getIn", "active": false},
  {"id": "animCar", "active": false}, {"id": "gorrakOutside"}, {"id": "gate"}, {"id": "standing"}, {"id": "gorrakReal"},
  {"id": "final", "active": false, "components": [{"type": "FinalPanel"}]},
  {"id": "sign", "position": [40, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
    {"type": "FinalScene", "texxt": "signText"}]},
  {"id": "signText", "active": false}
])";

// Builds a fresh scene for one test, which then moves bodies or calls a trigger's methods, runs
// frames and reads back what is shown, stored or logged. The ids passed to the helpers are those
// in kGarage, so renaming an object there means renaming it in the tests.
struct Garage {
    gk::test::TestWorld world;

    explicit Garage(const std::string& wheelsCount = "") {
        world.write("Garage.json", std::string(R"({"objects": )") + kGarage + "}");
        // The menu scene is empty but has to exist, since the win panel's "menu" handler loads it
        // by name.
        world.write("Menu.json", R"({"objects": []})");
        world.build({"Garage.json", "Menu.json"});
        world.start(nullptr, gk::createBulletPhysics());
        // Written before loadScene, because the count is read as the scene starts.
        if (!wheelsCount.empty()) world.engine().store().setInt("wheels_count", std::stoll(wheelsCount));
        world.engine().loadScene("Garage");
        world.frames(2);
    }
    // Takes the parents into account as well as the object's own flag: w1 to w4 sit under
    // "wheels", so they read as hidden while that object is, even if their own flag is on.
    bool shown(const std::string& id) { return world.object(id).activeInHierarchy(); }
    void move(const std::string& id, vec3 at) {
        // The body is set down at the new place, not walked there; the frames that follow let
        // physics notice the overlap, or its end, and call the trigger.
        world.object(id).transform().setPosition(at);
        world.frames(3);
    }
    gk::GarageTrigger& garage() { return world.component<gk::GarageTrigger>("garage"); }
    gk::CarTrigger& car() { return world.component<gk::CarTrigger>("car"); }
    std::string text(const std::string& id) { return world.component<gk::Text>(id).text; }
    std::string stored(const std::string& key) { return world.engine().store().getText(key); }
    int events(const std::string& name) {
        const auto& all = world.engine().analytics().events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
};

TEST(GarageTrigger, StandingInTheVolumeStartsTheScareOnceAndHandsOverToTheJailAfterTenSeconds) {
    Garage g;
    g.move("player", {0, 1, 0});
    EXPECT_EQ(g.stored("garageScreamer"), "true");
    EXPECT_FALSE(g.shown("player"));
    EXPECT_FALSE(g.shown("canvas"));
    EXPECT_TRUE(g.shown("gorrakAnim"));
    EXPECT_TRUE(g.shown("animCam"));
    EXPECT_TRUE(g.shown("gorrakPanel"));
    // The player object is hidden, so its body leaves the volume; a shown one would stay in it.
    g.world.object("player").setActive(true);
    // With the 3 frames of move this makes 543, a little over nine seconds at 60 frames a second,
    // so the hand-over must not have come yet.
    g.world.frames(60 * 9);
    EXPECT_FALSE(g.shown("jail"));
    // These 62 bring the total to 605 frames; the hand-over is due at about 600, and the few extra
    // leave room for the steps between the move and the first contact.
    g.world.frames(60 * 1 + 2);
    EXPECT_TRUE(g.shown("jail")) << "one sequence ran, ten seconds after the first physics step";
    EXPECT_FALSE(g.shown("gorrakAnim"));
    EXPECT_FALSE(g.shown("player"));
    g.world.object("player").setActive(true);
    g.world.frames(60 * 11);
    EXPECT_TRUE(g.shown("jail")) << "a second scare would have run its hand-over again";
}

TEST(GarageTrigger, PlaysNothingOnceTheStoreRecordsTheScare) {
    Garage g;
    // The mark is written after the scene has loaded, so the trigger has to ask the store when the
    // player enters; a value kept from scene start would let the scare run.
    g.world.engine().store().setText("garageScreamer", "true");
    g.move("player", {0, 1, 0});
    g.world.frames(60 * 11);
    EXPECT_TRUE(g.shown("player"));
    EXPECT_FALSE(g.shown("gorrakAnim"));
    EXPECT_FALSE(g.shown("jail"));
}

TEST(GarageTrigger, TheScareWaitsWhileTheGameIsPaused) {
    Garage g;
    g.move("player", {0, 1, 0});
    // The scare is already running when time stops, so what is tested is the wait itself: it has
    // to count scaled game time, not frames or the wall clock.
    g.world.engine().time().timeScale = 0.0f;
    g.world.frames(60 * 20);
    EXPECT_FALSE(g.shown("jail"));
    g.world.engine().time().timeScale = 1.0f;
    g.world.frames(60 * 10 + 2);
    EXPECT_TRUE(g.shown("jail"));
}

TEST(GarageTrigger, EscapingShowsTheWheelsTaskThenGivesThePlayerBackWithTheWheelsOut) {
    Garage g;
    // Sets the stage as the scare leaves it, jail on and player off, so that escaped can be called
    // without playing the scare first.
    g.world.object("jail").setActive(true);
    g.world.object("player").setActive(false);
    g.garage().escaped();
    EXPECT_FALSE(g.shown("jail"));
    EXPECT_TRUE(g.shown("getWheels"));
    // 602 frames take the task panel past its ten seconds. The wheels and their hint start hidden
    // in the scene, so seeing them afterwards is the work of escaped.
    g.world.frames(60 * 10 + 2);
    EXPECT_TRUE(g.shown("player"));
    EXPECT_TRUE(g.shown("canvas"));
    EXPECT_TRUE(g.shown("hint"));
    EXPECT_TRUE(g.shown("wheels"));
    EXPECT_FALSE(g.shown("getWheels"));
}

TEST(GarageTrigger, CountsEveryTakeWithoutABoundAndRepairsTheCarAtFour) {
    Garage g;
    // Both start hidden, so they are turned on here; otherwise the loop could not see them stay up
    // to the third wheel and go at the fourth.
    g.world.object("wheels").setActive(true);
    g.world.object("hint").setActive(true);
    EXPECT_EQ(g.text("count"), "0/4");
    EXPECT_FALSE(g.shown("icon")) << "the wheel icon waits for the first wheel";
    // Pointers to the four take methods let one loop call them in order; the fifth entry repeats
    // addWheel4 to push the count past the four wheels the car holds.
    void (gk::GarageTrigger::*takes[])() = {&gk::GarageTrigger::addWheel1, &gk::GarageTrigger::addWheel2,
                                            &gk::GarageTrigger::addWheel3, &gk::GarageTrigger::addWheel4,
                                            &gk::GarageTrigger::addWheel4};
    const char* mounted[] = {"m1", "m2", "m3", "m4"};
    for (int n = 1; n <= 5; ++n) {
        (g.garage().*takes[n - 1])();
        // The store is read before a frame runs, so a take has to save at once; the texts and the
        // mounted wheels get one frame to follow.
        EXPECT_EQ(g.world.engine().store().getInt("wheels_count"), n);
        g.world.frames(1);
        EXPECT_EQ(g.text("count"), std::to_string(n) + "/4");
        EXPECT_EQ(g.text("plain"), std::to_string(n));
        // m starts at 0 and n at 1: after two takes m1 and m2 are shown and m3 and m4 are not, and
        // at n = 5 the test m < n holds for all four.
        for (int m = 0; m < 4; ++m) EXPECT_EQ(g.shown(mounted[m]), m < n) << mounted[m] << " at " << n;
        EXPECT_EQ(gk::fact::carRepaired, n >= 4) << n;
        EXPECT_EQ(g.stored("CarFixed"), n >= 4 ? "true" : "") << n;
        EXPECT_EQ(g.shown("wheels"), n < 4) << n;
        EXPECT_EQ(g.shown("hint"), n < 4) << n;
    }
    EXPECT_TRUE(g.shown("icon"));
    EXPECT_FALSE(g.shown("w1"));
    EXPECT_FALSE(g.shown("b4"));
}

TEST(GarageTrigger, ReadsTheStoredCountAtSceneStart) {
    Garage g("7");
    EXPECT_EQ(g.text("count"), "7/4");
    EXPECT_TRUE(gk::fact::carRepaired);
}

// A count no game wrote (a save edited by hand, another program's): what the wheels taken say.
struct StoredWheels {
    long long count;   // "wheels_count"
    long long taken;   // "wheels_taken", a bit a wheel taken
    const char* shown; // the counter
    bool repaired;
};

class GarageStoredCount : public testing::TestWithParam<StoredWheels> {};

TEST_P(GarageStoredCount, IsReadInRange) {
    const StoredWheels& c = GetParam();
    gk::test::TestWorld world;
    world.write("Garage.json", std::string(R"({"objects": )") + kGarage + "}");
    world.build({"Garage.json"});
    world.start(nullptr, gk::createBulletPhysics());
    world.engine().store().setInt("wheels_count", c.count);
    world.engine().store().setInt("wheels_taken", c.taken);
    world.engine().loadScene("Garage");
    world.frames(2);
    EXPECT_EQ(world.component<gk::Text>("count").text, c.shown);
    EXPECT_EQ(gk::fact::carRepaired, c.repaired);
}

// Negative counts and those above INT_MAX give way to the number of bits set in taken: 0b1011 has
// three, hence 3/4. Cut to 32 bits, 2^32 + 4 would be 4 and pass for a repaired car, but its mask
// gives 2. INT_MAX itself is still in range and kept, and the last row shows that a valid 2 wins
// over a mask of four bits.
INSTANTIATE_TEST_SUITE_P(Counts, GarageStoredCount,
                         testing::Values(StoredWheels{-1, 0b1111, "4/4", true}, StoredWheels{-1, 0, "0/4", false},
                                         StoredWheels{1LL << 31, 0b1011, "3/4", false},
                                         StoredWheels{(1LL << 32) + 4, 0b0011, "2/4", false},
                                         StoredWheels{LLONG_MIN, 0b1111, "4/4", true},
                                         StoredWheels{INT_MAX, 0, "2147483647/4", true},
                                         StoredWheels{2, 0b1111, "2/4", false}));

TEST(GarageTrigger, RateOpensTheStorePageAndHidesThePrompt) {
    Garage g;
    g.garage().rate();
    EXPECT_FALSE(g.shown("rateUs"));
    EXPECT_EQ(g.events("RateFromTrigger"), 1);
}

// Which notice entering the car's volume shows, by the two flags.
struct CarCase {
    bool remonted;
    bool key;
    const char* shown;
};

class CarNotices : public ::testing::TestWithParam<CarCase> {};

TEST_P(CarNotices, EnteringShowsExactlyOne) {
    Garage g;
    // The flags are set once the scene is up, because scene start works out carRepaired from the
    // stored wheel count.
    gk::fact::carRepaired = GetParam().remonted;
    gk::fact::carKey = GetParam().key;
    g.world.engine().store().setText("CarFixed", GetParam().remonted ? "true" : "");
    g.move("player", {20, 1, 0});
    for (const char* id : {"fixCar", "getKey", "getIn"})
        EXPECT_EQ(g.shown(id), std::string(id) == GetParam().shown) << id;
}

// The repair is judged before the key: with the key but a broken car, the player is still told to
// fix it.
INSTANTIATE_TEST_SUITE_P(CarTrigger, CarNotices,
                         ::testing::Values(CarCase{false, false, "fixCar"}, CarCase{false, true, "fixCar"},
                                           CarCase{true, false, "getKey"}, CarCase{true, true, "getIn"}),
                         [](const ::testing::TestParamInfo<CarCase>& info) {
                             return std::string(info.param.remonted ? "Repaired" : "Broken") +
                                    (info.param.key ? "WithKey" : "NoKey");
                         });

TEST(CarTrigger, ShowsNothingNewUntilThePlayerEntersAgainAndAnyColliderLeavingHidesAll) {
    Garage g;
    g.move("player", {20, 1, 0});
    EXPECT_TRUE(g.shown("fixCar"));
    // The flags change while the player stands inside, so there is no new entry. The notice is
    // chosen on entering, and the ten frames would give a check made while staying time to show
    // itself.
    gk::fact::carRepaired = true;
    gk::fact::carKey = true;
    g.world.engine().store().setText("CarFixed", "true");
    g.world.frames(10);
    EXPECT_FALSE(g.shown("getIn")) << "becoming repaired while inside shows nothing";
    g.move("player", {20, 1, -20});
    EXPECT_FALSE(g.shown("fixCar"));
    g.move("player", {20, 1, 0});
    EXPECT_TRUE(g.shown("getIn"));
    // The player stays in the volume while the crate passes through; the crate has no Player tag,
    // yet its leaving clears the button.
    g.move("crate", {20, 1, 0});
    g.move("crate", {20, 1, -20});
    EXPECT_FALSE(g.shown("getIn")) << "an untagged crate leaving hides the button";
}

TEST(CarTrigger, GettingInDrivesOutThroughTheGateAndShowsTheWinPanelWhichLogsUserWinOnce) {
    Garage g;
    // Called directly, without walking into the volume or setting the flags, since those decide
    // whether the button is offered and not what it does.
    g.car().getinCar();
    for (const char* id : {"player", "canvas", "getIn", "gorrakOutside", "gate", "standing", "gorrakReal"})
        EXPECT_FALSE(g.shown(id)) << id;
    EXPECT_TRUE(g.shown("animCar"));
    EXPECT_TRUE(g.shown("final"));
    g.world.frames(2);
    // Hiding and showing the panel again would log a second UserWin if the event were tied to each
    // showing.
    g.world.object("final").setActive(false);
    g.world.frames(1);
    g.world.object("final").setActive(true);
    g.world.frames(2);
    EXPECT_EQ(g.events("UserWin"), 1);
}

TEST(FinalPanel, MenuLoadsTheMenuAndStillLogsItsEvent) {
    Garage g;
    g.world.object("final").setActive(true);
    g.world.frames(1);
    // The panel is the one component the scene gives this object, so a lookup by the base class
    // finds it, and its handler is then reached by name.
    auto* panel = g.world.object("final").getComponent<gk::Component>();
    panel->type().handler("menu")->invoke(*panel, gk::Value());
    EXPECT_EQ(g.events("BackFromFinalInMenu"), 1);
    g.world.frames(1);
    EXPECT_EQ(g.world.engine().activeScene()->name(), "Menu");
}

TEST(FinalScene, WithoutTheLighterShowsItsNoticeToAnyColliderInsideOnly) {
    Garage g;
    // The crate has no Player tag, which shows that the sign answers to other colliders than the
    // player's.
    g.move("crate", {40, 1, 0});
    EXPECT_TRUE(g.shown("signText"));
    g.move("crate", {40, 1, -20});
    EXPECT_FALSE(g.shown("signText"));
}

} // namespace
