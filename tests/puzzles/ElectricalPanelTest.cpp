// The electrical panel: the six switches and what they draw, the check that stores the cut, the
// box that picks the cut up, and the hammer case that follows the store.

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/ControlPanelScript.h"
#include "puzzles/DisablingPanelLogic.h"
#include "puzzles/HammerTakeTrigger.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VolumeWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gk::vec3;

// greenLook and redLook are inactive objects that only lend their colours. The panel names itself
// as disablingPanel, which is how leaving the view hides it. The indicator, wire and label objects
// come later in the list than the panel that refers to them by id.
std::string panelScene() {
    std::string objects = R"([
      {"id": "greenLook", "active": false, "components": [{"type": "MeshRenderer", "color": [0, 1, 0, 1]}]},
      {"id": "redLook", "active": false, "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
      {"id": "lampOn"}, {"id": "lampOff"}, {"id": "pause"}, {"id": "joy"}, {"id": "touch"}, {"id": "hint"},
      {"id": "inventory"}, {"id": "cam", "active": false}, {"id": "player"},
      {"id": "panel", "components": [{"type": "DisablingPanelLogic", "green": "greenLook", "red": "redLook",
        "lightEnabled": "lampOn", "lightDisabled": "lampOff", "pause": "pause", "joy": "joy", "touch": "touch",
        "hint": "hint", "inventary": "inventory", "DisablingCam": "cam", "player": "player", "disablingPanel": "panel",
        "switchLabels": ["label1", "label2", "label3", "label4", "label5", "label6"])";
    // Adds the fields ind_1 to ind_6 and wire1 to wire6 inside the still open component; its
    // closing brackets come after the loop.
    for (int i = 1; i <= 6; ++i) {
        std::string n = std::to_string(i);
        objects += ", \"ind_" + n + "\": \"ind" + n + "\", \"wire" + n + "\": \"wire" + n + "\"";
    }
    objects += "}]}";
    // The two bars under each indicator share the names On and Off and differ in id, so a test can
    // pick one, such as on3, while the panel's fields list only the indicator.
    for (int i = 1; i <= 6; ++i) {
        std::string n = std::to_string(i);
        objects += R"(, {"id": "ind)" + n + R"(", "components": [{"type": "MeshRenderer"}]},
          {"id": "on)" +
                   n + R"(", "name": "On", "parent": "ind)" + n + R"("},
          {"id": "off)" +
                   n + R"(", "name": "Off", "parent": "ind)" + n + R"("},
          {"id": "wire)" +
                   n + R"(", "components": [{"type": "MeshRenderer"}]},
          {"id": "label)" +
                   n + R"(", "components": [{"type": "Text"}]})";
    }
    return objects + "]";
}

struct PanelWorld {
    gk::test::TestWorld world;
    gk::DisablingPanelLogic* panel = nullptr;

    PanelWorld() {
        world.open(panelScene());
        panel = &world.component<gk::DisablingPanelLogic>("panel");
        world.frames(1);
    }
    // Switch numbers run from 1 to 6 and index the table after subtracting 1, so any other number
    // reads outside it. All presses land before the single frame, which then redraws the panel
    // once.
    void press(const std::vector<int>& switches) {
        using Press = void (gk::DisablingPanelLogic::*)();
        const Press handlers[] = {&gk::DisablingPanelLogic::changeValue1, &gk::DisablingPanelLogic::changeValue2,
                                  &gk::DisablingPanelLogic::changeValue3, &gk::DisablingPanelLogic::changeValue4,
                                  &gk::DisablingPanelLogic::changeValue5, &gk::DisablingPanelLogic::changeValue6};
        for (int s : switches) (panel->*handlers[s - 1])();
        world.frames(1);
    }
    std::vector<int> values() { return {panel->ind1, panel->ind2, panel->ind3, panel->ind4, panel->ind5, panel->ind6}; }
    gk::vec4 colour(const std::string& id) { return world.component<gk::MeshRenderer>(id).color; }
    bool shown(const std::string& id) { return world.object(id).activeSelf(); }
    bool lampLit() { return shown("lampOn") && !shown("lampOff"); }
    // Reads the store and not the panel, since the store is what the box and the hammer case go
    // by.
    bool cut() { return world.engine().store().getInt("electroDisabled") == 1; }
};

// These repeat the colours of greenLook and redLook in the scene and are compared exactly, so both
// places must change together.
const gk::vec4 kGreen{0, 1, 0, 1};
const gk::vec4 kRed{1, 0, 0, 1};

// Switches 1 and 5 start at 0, drawn red, and the other four at 1, drawn green, so the lamp starts
// lit.
TEST(DisablingPanelLogic, StartsFromTheInitialPatternDrawnSwitchBySwitch) {
    PanelWorld w;
    EXPECT_EQ(w.values(), (std::vector<int>{0, 1, 1, 1, 0, 1}));
    const std::vector<gk::vec4> expected{kRed, kGreen, kGreen, kGreen, kRed, kGreen};
    for (int i = 1; i <= 6; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(w.colour("ind" + n), expected[i - 1]) << "indicator " << n;
        EXPECT_EQ(w.colour("wire" + n), expected[i - 1]) << "wire " << n;
        bool live = expected[i - 1] == kGreen;
        EXPECT_EQ(w.shown("on" + n), live) << "the lit bar tells the state without colour";
        EXPECT_EQ(w.shown("off" + n), !live);
        EXPECT_EQ(w.world.component<gk::Text>("label" + n).text, live ? "I" : "O");
    }
    EXPECT_TRUE(w.lampLit());
}

TEST(DisablingPanelLogic, FourPressesCutThePowerFromTheInitialPattern) {
    PanelWorld w;
    // From 0,1,1,1,0,1 these presses leave 0,0,0,0,0,1. The press of 6 then makes the six zeros
    // that put the lamp out and let the check pass.
    w.press({2, 3, 4});
    EXPECT_TRUE(w.lampLit()) << "switch 6 is still live";
    w.press({6});
    EXPECT_FALSE(w.lampLit());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.colour("ind" + std::to_string(i)), kRed);
    w.panel->Check();
    EXPECT_TRUE(w.cut());
    EXPECT_FALSE(w.shown("panel")) << "the check returns to the game";
}

TEST(DisablingPanelLogic, APressTogglesAndLogsClicked) {
    PanelWorld w;
    w.press({1});
    EXPECT_EQ(w.panel->ind1, 1);
    w.press({1});
    EXPECT_EQ(w.panel->ind1, 0) << "pressed twice, the switch is back";
    EXPECT_EQ(w.colour("ind1"), kRed);
    EXPECT_TRUE(w.world.engine().log().contains("Clicked!"));
}

TEST(DisablingPanelLogic, AValueOfTwoIsDrawnRedKeepsTheLampLitAndFailsTheCheck) {
    PanelWorld w;
    w.press({2, 3, 4, 6});
    // Set directly, because presses from the initial pattern only move a switch between 0 and 1.
    // Green needs exactly 1, while the lamp goes out only when all six are 0, so a 2 is drawn red
    // and still keeps the lamp lit.
    w.panel->ind3 = 2;
    w.world.frames(1);
    EXPECT_EQ(w.colour("ind3"), kRed);
    EXPECT_EQ(w.colour("wire3"), kRed);
    EXPECT_FALSE(w.shown("on3"));
    EXPECT_TRUE(w.lampLit());
    w.panel->Check();
    EXPECT_FALSE(w.cut());
    w.world.object("panel").setActive(true);
    w.press({3});
    EXPECT_EQ(w.panel->ind3, 0) << "one press sets it to 0";
    EXPECT_FALSE(w.lampLit());
}

TEST(DisablingPanelLogic, AFailedCheckStoresNothingAndKeepsTheSwitches) {
    PanelWorld w;
    w.press({2, 3});
    w.panel->Check();
    EXPECT_FALSE(w.cut());
    EXPECT_EQ(w.values(), (std::vector<int>{0, 0, 0, 1, 0, 1}));
    std::string error;
    ASSERT_TRUE(w.world.engine().openScene(0, error)) << error;
    // Looks the panel up again, because w.panel was taken from the scene that has just been
    // replaced.
    EXPECT_EQ(w.world.component<gk::DisablingPanelLogic>("panel").ind2, 1) << "a load starts from the initial pattern";
}

// The player is hidden along with the screen controls, and the panel's own camera takes over.
// returnAllUI has to undo each of these changes, and it also closes the panel.
TEST(DisablingPanelLogic, OnStartSwapsTheGameScreenForThePanelViewAndReturnAllUIBack) {
    PanelWorld w;
    w.panel->OnStart();
    for (const char* id : {"pause", "joy", "touch", "hint", "inventory", "player"}) EXPECT_FALSE(w.shown(id)) << id;
    EXPECT_TRUE(w.shown("cam"));
    w.panel->returnAllUI();
    for (const char* id : {"pause", "joy", "touch", "hint", "inventory", "player"}) EXPECT_TRUE(w.shown(id)) << id;
    EXPECT_FALSE(w.shown("cam"));
    EXPECT_FALSE(w.shown("panel"));
}

using gk::test::mover;
using gk::test::VolumeWorld;

// One mover has the right name without the tag and the other the tag without the name, so the
// tests can tell which of the two counts.
const std::string kBox = R"([
  {"id": "start", "active": false}, {"id": "opened", "active": false}, {"id": "closed"}, {"id": "panel", "active": false},
  {"id": "box", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "ControlPanelScript", "startDisablingBtn": "start", "openedBox": "opened", "closedBox": "closed",
     "disablingPanel": "panel"}]},
  )" + mover("player", "Player", "Untagged", 10) +
                         ", " + mover("tagged", "Body", "Player", 20) + "]";

TEST(ControlPanelScript, OffersTheStartButtonToTheObjectNamedPlayerOnly) {
    VolumeWorld w(kBox);
    w.put("tagged", {0, 1, 0});
    EXPECT_FALSE(w.shown("start")) << "the tag does not count";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("start"));
    w.world.component<gk::ControlPanelScript>("box").startDisabling();
    EXPECT_FALSE(w.shown("start"));
    EXPECT_TRUE(w.shown("panel"));
    // The player leaves and returns to bring the button back by a fresh entry. The tagged body has
    // been inside since the first step, so its move to x 20 is a real exit.
    w.put("player", {10, 1, 0});
    w.put("player", {0, 1, 0});
    w.put("tagged", {20, 1, 0});
    EXPECT_TRUE(w.shown("start")) << "another collider leaving hides nothing";
    w.put("player", {10, 1, 0});
    EXPECT_FALSE(w.shown("start"));
}

// The flag is read in the running update but the box models are chosen at the scene start, so
// before the reload the button is already withheld while the closed model still shows. The store
// outlives the reload.
TEST(ControlPanelScript, AfterTheCutOffersNothingAndShowsTheOpenBoxFromTheNextLoad) {
    VolumeWorld w(kBox);
    gk::fact::powerCut.save(w.store()); // as the panel's check does
    w.world.frames(1);
    EXPECT_TRUE(w.world.component<gk::ControlPanelScript>("box").electroDisabled)
        << "the box reads it on its next frame";
    EXPECT_TRUE(w.shown("closed")) << "the models switch only at a scene start";
    EXPECT_FALSE(w.shown("opened"));
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("start"));
    w.reload();
    EXPECT_TRUE(w.shown("opened"));
    EXPECT_FALSE(w.shown("closed"));
    w.put("player", {10, 1, 0});
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("start")) << "nor in any later load";
}

// The store is filled before the scene loads. The value 2 is not equal to 1, so the box counts as
// uncut and the button is offered.
TEST(ControlPanelScript, CountsOnlyTheIntegerOneAsCut) {
    VolumeWorld w(kBox, {{"electroDisabled", 2}});
    EXPECT_TRUE(w.shown("closed"));
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("start"));
}

// Both case models, the hammer and the indicator start active, so any of them found hidden was
// hidden by the trigger.
const std::string kCase = R"([
  {"id": "text", "active": false}, {"id": "take", "active": false}, {"id": "caseOpened"}, {"id": "caseClosed"},
  {"id": "hammer"}, {"id": "indicator"},
  {"id": "case", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "HammerTakeTrigger", "text": "text", "takeHammerBtn": "take", "caseOpened": "caseOpened",
     "caseClosed": "caseClosed", "hammerItem": "hammer", "hammerIndicator": "indicator"}]},
  )" + mover("player", "Player", "Untagged", 10) +
                          ", " + mover("other", "Barrel", "Player", 20) + "]";

TEST(HammerTakeTrigger, WhileThePowerIsOnShowsTheClosedCaseAndTheText) {
    VolumeWorld w(kCase);
    EXPECT_TRUE(w.shown("caseClosed"));
    EXPECT_FALSE(w.shown("caseOpened"));
    EXPECT_TRUE(w.shown("hammer"));
    EXPECT_FALSE(w.shown("indicator"));
    w.put("other", {0, 1, 0});
    EXPECT_FALSE(w.shown("text")) << "another name shows nothing, even tagged Player";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("text"));
    EXPECT_FALSE(w.shown("take"));
    w.put("player", {10, 1, 0});
    EXPECT_FALSE(w.shown("text"));
}

TEST(HammerTakeTrigger, AnEnteringColliderRefreshesTheFlagsBeforeThePrompt) {
    VolumeWorld w(kCase);
    w.store().setInt("electroDisabled", 1);
    auto& trigger = w.world.component<gk::HammerTakeTrigger>("case");
    // The store says cut while the cached flag is forced back to false. The entry has to refresh
    // the flag from the store before choosing, or it would show the text instead of the take
    // button.
    trigger.electroDisabled = false;
    w.world.object("player").transform().setPosition({0, 1, 0});
    w.world.frames(1); // the physics step's enter comes before this frame's update
    EXPECT_TRUE(w.shown("take"));
    EXPECT_FALSE(w.shown("text"));
}

// takeHammer writes the store and hides its button at once; the hammer model and the indicator
// follow in the next update. After the reload they are set from the stored 1, so the hammer stays
// taken.
TEST(HammerTakeTrigger, TakingTheHammerStoresItAndTheNextFrameEmptiesTheCase) {
    VolumeWorld w(kCase, {{"electroDisabled", 1}});
    EXPECT_TRUE(w.shown("caseOpened"));
    EXPECT_FALSE(w.shown("caseClosed"));
    w.put("player", {0, 1, 0});
    ASSERT_TRUE(w.shown("take"));
    w.world.component<gk::HammerTakeTrigger>("case").takeHammer();
    EXPECT_EQ(w.store().getInt("hammer"), 1);
    EXPECT_FALSE(w.shown("take"));
    EXPECT_TRUE(w.shown("hammer")) << "until the next frame";
    w.world.frames(1);
    EXPECT_FALSE(w.shown("hammer"));
    EXPECT_TRUE(w.shown("indicator"));
    w.reload();
    EXPECT_FALSE(w.shown("hammer"));
    // Leaves and enters again to get a fresh entry report, which would bring up the button if the
    // hammer still counted as there.
    w.put("player", {10, 1, 0});
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("take")) << "a taken hammer is offered no more";
    EXPECT_FALSE(w.shown("text"));
}

} // namespace
