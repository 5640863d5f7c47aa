// The barriers: the dynamite spot and the lighting spot at the rocks, the breakable wall with its
// nine tiles, the boarded door with its three boards, the dark zone and the torch buttons.

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/BrakeTrigger.h"
#include "puzzles/BrakeableWallTrigger.h"
#include "puzzles/DinamiteTrigger.h"
#include "puzzles/HummerTriggerDoor.h"
#include "puzzles/LigherComtroller.h"
#include "puzzles/LighterTrigger.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VolumeWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gk::vec3;

using gk::test::mover;

// The barriers' frames are of 0.02 s.
struct World : gk::test::VolumeWorld {
    // Tests that call world.frames themselves pass the same 0.02 s again. Keep the two equal,
    // because the frame counts below are worked out from that length.
    explicit World(const std::string& objects) : VolumeWorld(objects, {}, 0.02f) {}
};

// Both spots share one place, from -1 to 1 on x, so a player at the origin stands in both once the
// lighting spot is active. That spot starts inactive and has to be switched on by the placing, by
// a load or by the test.
const std::string kRocks = R"([
  {"id": "put", "active": false}, {"id": "hint", "active": false}, {"id": "placed", "active": false},
  {"id": "explode", "active": false}, {"id": "needLighter", "active": false}, {"id": "rocks"}, {"id": "effect", "active": false},
  {"id": "spot", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "DinamiteTrigger", "buttonPut": "put", "InstalledDinamite": "placed", "hintText": "hint", "lighterSpot": "light"}]},
  {"id": "light", "active": false, "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "LighterTrigger", "buttonExplose": "explode", "getLighterText": "needLighter", "stones": "rocks",
     "placedDinamite": "placed", "explosiveEffect": "effect"}]},
  )" + mover("player", "Player", "Player", 10) +
                           ", " + mover("barrel", "Barrel", "Untagged", 20) + "]";

TEST(DinamiteTrigger, ShowsTheHintWithoutTheDynamiteAndThePlaceButtonWithIt) {
    World w(kRocks);
    // The barrel goes in first and stays, so that it can leave later while the player is still
    // inside.
    w.put("barrel", {0, 1, 0});
    EXPECT_FALSE(w.shown("hint")) << "only the player";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("hint"));
    EXPECT_FALSE(w.shown("put"));
    w.put("barrel", {20, 1, 0});
    EXPECT_FALSE(w.shown("hint")) << "any collider leaving hides the prompt";
    gk::fact::dinamiteHeld = true;
    // The prompt is chosen on entering, so the player has to leave and come back before the flag
    // counts.
    w.put("player", {10, 1, 0});
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("put"));
    EXPECT_FALSE(w.shown("hint"));
}

TEST(DinamiteTrigger, PlacingShowsTheDynamiteAndTheLightingSpotAndStoresIt) {
    World w(kRocks);
    gk::fact::dinamiteHeld = true;
    w.put("player", {0, 1, 0});
    w.world.component<gk::DinamiteTrigger>("spot").putButton();
    EXPECT_TRUE(w.shown("placed"));
    EXPECT_TRUE(w.shown("light"));
    EXPECT_FALSE(w.shown("put"));
    EXPECT_EQ(w.store().getText("DinamiteInstalled"), "true");
    // The held flag survives the placing, so it cannot be what keeps the spot quiet afterwards;
    // having been placed is what decides.
    EXPECT_TRUE(gk::fact::dinamiteHeld);
    w.put("player", {10, 1, 0});
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("put")) << "placed, the spot offers nothing";
    // The scene file has the lighting spot inactive, so its showing after the reload can come only
    // from what was stored.
    w.reload();
    EXPECT_TRUE(w.shown("light")) << "a load with the dynamite placed shows the lighting spot";
    // The reload put the player back outside, so this is a fresh entry.
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("put"));
    EXPECT_FALSE(w.shown("hint"));
}

TEST(LighterTrigger, ShowsItsTextWithoutTheLighterAndTheExplodeButtonWithIt) {
    World w(kRocks);
    // Switched on by hand here, which keeps the test independent of the dynamite spot's placing.
    w.world.object("light").setActive(true);
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("needLighter"));
    EXPECT_FALSE(w.shown("explode"));
    // Setting the flag while the player is inside is not enough; the way out and in again makes
    // the spot choose anew.
    gk::fact::lighterHeld = true;
    w.put("player", {10, 1, 0});
    EXPECT_FALSE(w.shown("needLighter"));
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("explode"));
}

TEST(LighterTrigger, TheExplosionTakesTheRocksAtOnceAndItsEffectEndsAfterFourSeconds) {
    World w(kRocks);
    gk::fact::lighterHeld = true;
    // The placed dynamite starts hidden, so it is shown first to make its removal by the explosion
    // visible.
    w.world.object("placed").setActive(true);
    w.world.object("light").setActive(true);
    w.put("player", {0, 1, 0});
    w.world.component<gk::LighterTrigger>("light").explose();
    EXPECT_TRUE(w.shown("effect"));
    EXPECT_FALSE(w.shown("rocks"));
    EXPECT_FALSE(w.shown("placed"));
    EXPECT_EQ(w.store().getText("stones"), "true");
    EXPECT_EQ(w.store().getText("explosed"), "true");
    // The removal takes effect in the course of a frame, so one has to pass before the button is
    // gone.
    w.world.frames(1, 0.02f);
    EXPECT_TRUE(w.gone("explode")) << "the button is removed, not hidden";
    w.put("player", {10, 1, 0}); // leaving after the button is gone is no fault
    w.world.frames(190, 0.02f);  // 3.9 s after the explosion
    EXPECT_TRUE(w.shown("effect"));
    EXPECT_TRUE(w.shown("light"));
    // Ten more frames add 0.2 s, which takes the time since the explosion from 3.9 s to about 4.1
    // s, past the four-second limit.
    w.world.frames(10, 0.02f);
    EXPECT_FALSE(w.shown("effect"));
    EXPECT_FALSE(w.shown("light"));
    w.reload();
    EXPECT_FALSE(w.shown("light")) << "no lighting spot once exploded";
}

// Builds the wall scene as JSON. titlesLeft is the number of tiles the wall believes are still
// held at load; 9 is the untouched wall.
std::string wallScene(int titlesLeft = 9) {
    std::string objects = R"([{"id": "btn", "active": false}, {"id": "text", "active": false},
      {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"id": "wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "BrakeableWallTrigger", "brokeBtn": "btn", "text": "text", "knockSpeed": 1.5, "titlesLeft": )" +
                          std::to_string(titlesLeft);
    // Field names and object ids are alike, tile1 to tile9, so one number is enough to find both
    // the reference and the object.
    for (int i = 1; i <= 9; ++i) objects += ", \"tile" + std::to_string(i) + "\": \"tile" + std::to_string(i) + "\"";
    objects += "}]}";
    for (int i = 1; i <= 9; ++i) {
        // Three rows of three from the bottom left: tile 1 is at x -1, y 1 and tile 9 at x 1, y 3.
        // At z 5 they are clear of the trigger volume, and tiles 0.9 wide at a spacing of 1 leave
        // a gap of 0.1.
        int row = (i - 1) / 3, column = (i - 1) % 3;
        objects += R"(, {"id": "tile)" + std::to_string(i) + R"(", "position": [)" + std::to_string(column - 1) + ", " +
                   std::to_string(1 + row) + R"(, 5], "components": [{"type": "RigidBody", "isKinematic": true},
                     {"type": "BoxCollider", "size": [0.9, 0.9, 0.2]}]})";
    }
    // Name and tag are set crosswise on purpose: one mover is named Player without the tag, the
    // other has the tag under another name.
    return objects + ", " + mover("player", "Player", "Untagged", 10) + ", " + mover("tagged", "Body", "Player", 20) +
           "]";
}

// The accessors look the component up at each call, so they still work after a reload, when a kept
// reference would point into the old scene.
struct Wall : World {
    Wall() : World(wallScene()) {}
    gk::BrakeableWallTrigger& wall() { return world.component<gk::BrakeableWallTrigger>("wall"); }
    // A tile counts as held while its body is kinematic. The numbers come out in ascending order,
    // so whole lists can be compared.
    std::vector<int> held() {
        std::vector<int> out;
        for (int i = 1; i <= 9; ++i)
            if (world.component<gk::RigidBody>("tile" + std::to_string(i)).isKinematic) out.push_back(i);
        return out;
    }
    float height(int tile) { return world.object("tile" + std::to_string(tile)).transform().position().y; }
};

TEST(BrakeableWallTrigger, EachPressReleasesTheHighestTileStillHeld) {
    Wall w;
    EXPECT_EQ(w.held(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The press is only noted; the wall lets the tile go in its next frame step, so a test has to
    // run a frame before it looks.
    w.wall().brokeTitle();
    EXPECT_EQ(w.held().size(), 9u) << "the press itself releases nothing";
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.held(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    w.world.frames(30, 0.02f);
    // Tile 9 began at y 3, so below 2 it has dropped by more than a whole row. Tile 8, its
    // neighbour in the same row, must not be dragged along.
    EXPECT_LT(w.height(9), 2.0f) << "tile 9 tumbles out of the wall";
    EXPECT_FLOAT_EQ(w.height(8), 3.0f) << "tile 8 stays";
    w.wall().brokeTitle();
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.held(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(BrakeableWallTrigger, StoresBrokenTheFrameAfterTheNinthPressAndWithdrawsTheButton) {
    Wall w;
    w.store().setInt("hammer", 1);
    w.world.frames(1, 0.02f); // the wall reads the store in its frame step
    w.put("player", {0, 1, 0});
    ASSERT_TRUE(w.shown("btn"));
    // Eight presses with a frame after each release tiles 9 down to 2, which leaves tile 1.
    for (int i = 0; i < 8; ++i) {
        w.wall().brokeTitle();
        w.world.frames(1, 0.02f);
    }
    EXPECT_EQ(w.held(), (std::vector<int>{1}));
    w.wall().brokeTitle();
    // Until the frame step has run, the store still reads 0, the value for a key never written.
    EXPECT_EQ(w.store().getInt("broken"), 0);
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.store().getInt("broken"), 1);
    // The player has not moved out of the volume, so it is the broken wall that takes the button
    // away.
    EXPECT_FALSE(w.shown("btn"));
    EXPECT_TRUE(w.held().empty());
    w.world.frames(100, 0.02f);
    // Even the bottom row hung at y 1, so a height below 0.9 shows for each tile that it has come
    // down.
    for (int i = 1; i <= 9; ++i) EXPECT_LT(w.height(i), 0.9f) << "tile " << i << " lies on the floor";
}

TEST(BrakeableWallTrigger, ABrokenWallFallsInTheFirstFrameOfEveryLoadAndPromptsNothing) {
    Wall w;
    w.store().setInt("broken", 1);
    // With the hammer stored as well, the wall would offer its button if it were whole, so the
    // silence checked below is due to the broken wall.
    w.store().setInt("hammer", 1);
    w.reload();
    EXPECT_TRUE(w.held().empty());
    w.world.frames(100, 0.02f);
    for (int i = 1; i <= 9; ++i) EXPECT_LT(w.height(i), 0.9f) << "tile " << i;
    w.put("player", {0, 1, 0});
    EXPECT_FALSE(w.shown("btn"));
    EXPECT_FALSE(w.shown("text"));
}

TEST(BrakeableWallTrigger, ALoadBeforeTheNinthPressPutsAllNineTilesBack) {
    Wall w;
    // Five presses leave the wall unfinished, and nothing about them reaches the store.
    for (int i = 0; i < 5; ++i) w.wall().brokeTitle();
    w.world.frames(30, 0.02f);
    // The count of tiles left is read from the scene again and starts at 9, so partial progress is
    // lost with the load.
    w.reload();
    EXPECT_EQ(w.held().size(), 9u);
    EXPECT_FLOAT_EQ(w.height(9), 3.0f);
    EXPECT_EQ(w.store().getInt("broken"), 0);
}

TEST(BrakeableWallTrigger, PromptsTheObjectNamedPlayerWithTheTextOrTheButton) {
    Wall w;
    // This mover stays inside while the player enters, so the text that then appears is owed to
    // the player's name.
    w.put("tagged", {0, 1, 0});
    EXPECT_FALSE(w.shown("text")) << "the tag does not count";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("text"));
    EXPECT_FALSE(w.shown("btn"));
    // The hammer comes from the store here, unlike the door's, which is a flag in gk::fact.
    w.store().setInt("hammer", 1);
    w.put("player", {10, 1, 0});
    EXPECT_FALSE(w.shown("text"));
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("btn"));
    EXPECT_FALSE(w.shown("text"));
}

// The parameter is the titlesLeft written into the scene.
class WallCounts : public ::testing::TestWithParam<int> {};

TEST_P(WallCounts, OutsideZeroToEightHoldTheWholeWall) {
    World w(wallScene(GetParam()));
    w.world.frames(1, 0.02f);
    int held = 0;
    // The flag adds 1 for a kinematic body and 0 for a released one.
    for (int i = 1; i <= 9; ++i) held += w.world.component<gk::RigidBody>("tile" + std::to_string(i)).isKinematic;
    EXPECT_EQ(held, 9);
}

// 9 is the first count above the range of a partly broken wall and 12 lies well beyond it; neither
// may release a tile at load.
INSTANTIATE_TEST_SUITE_P(BrakeableWallTrigger, WallCounts, ::testing::Values(9, 12));

// The three break buttons are active in the scene, so a test can see the door hide them at start.
// The boards hang at y 3 over a floor whose top is at y 0, which leaves them room to fall.
const std::string kDoor = R"([
  {"id": "open", "active": false}, {"id": "texte", "active": false},
  {"id": "a", "active": true}, {"id": "b", "active": true}, {"id": "c", "active": true},
  {"id": "boardA", "position": [0, 3, 5], "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"id": "boardB", "position": [2, 3, 5], "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"id": "boardC", "position": [4, 3, 5], "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "door", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "HummerTriggerDoor", "DoorOpenButton": "open", "rb_a": "boardA", "rb_b": "boardB", "rb_c": "boardC",
     "texte": "texte", "brokeButton_a": "a", "brokeButton_b": "b", "brokeButton_c": "c", "knockSpeed": 2}]},
  )" + mover("barrel", "Barrel", "Untagged", 10) +
                          "]";

struct Door : World {
    Door() : World(kDoor) {}
    gk::HummerTriggerDoor& door() { return world.component<gk::HummerTriggerDoor>("door"); }
    // Lists the visible buttons in a fixed order, separated by blanks, and is empty if there are
    // none. One comparison thus also proves that no other button is on offer.
    std::string offered() {
        std::string out;
        for (const char* id : {"a", "b", "c", "open"})
            if (shown(id)) out += std::string(out.empty() ? "" : " ") + id;
        return out;
    }
};

TEST(HummerTriggerDoor, WithoutTheHammerAnyColliderStayingShowsTheText) {
    Door w;
    EXPECT_EQ(w.offered(), "") << "the break buttons are hidden at start";
    // The barrel is neither named nor tagged Player, yet the door answers to it.
    w.put("barrel", {0, 1, 0});
    EXPECT_TRUE(w.shown("texte"));
    EXPECT_EQ(w.offered(), "");
    w.put("barrel", {10, 1, 0});
    EXPECT_FALSE(w.shown("texte"));
}

TEST(HummerTriggerDoor, OffersTheBoardsInOrderAndThenTheDoor) {
    Door w;
    gk::fact::roofHammer = true;
    w.put("barrel", {0, 1, 0});
    EXPECT_FALSE(w.shown("texte"));
    EXPECT_EQ(w.offered(), "a");
    w.door().Broke_b(); // out of order: board b falls, yet c waits for a
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.offered(), "a");
    // With a off, b is offered, and as b is already off, c follows in the same frame.
    w.door().Broke_a();
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.offered(), "a b c") << "every button stays on offer until all three are off";
    w.door().Broke_a();
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.offered(), "a b c") << "a second press on a changes nothing";
    // The last board switches the offer over: the three break buttons go and the door button takes
    // their place.
    w.door().Broke_c();
    w.world.frames(1, 0.02f);
    EXPECT_EQ(w.offered(), "open");
    w.put("barrel", {10, 1, 0});
    EXPECT_EQ(w.offered(), "") << "the door button only while something stays inside";
    w.put("barrel", {0, 1, 0});
    EXPECT_EQ(w.offered(), "open");
}

TEST(HummerTriggerDoor, AKnockedBoardFallsAndALoadPutsItBack) {
    Door w;
    // Nothing stands in the volume; the call alone knocks the board loose.
    w.door().Broke_a();
    w.world.frames(30, 0.02f);
    EXPECT_LT(w.world.object("boardA").transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(w.world.object("boardB").transform().position().y, 3.0f);
    w.reload();
    EXPECT_FLOAT_EQ(w.world.object("boardA").transform().position().y, 3.0f);
    // Which boards are off is not kept over a load, so the flag is false again, in step with the
    // board back in its place.
    EXPECT_FALSE(w.door().broke_a);
}

TEST(HummerTriggerDoor, OnlyABoardStillHeldGetsTheKnock) {
    Door w;
    w.door().Broke_a();
    w.world.frames(1, 0.02f);
    // The volume is not rotated, so its forward is +z and a knockSpeed of 2 shows up as a z
    // velocity of 2. The tolerance allows for what one physics step takes off.
    EXPECT_NEAR(w.world.component<gk::RigidBody>("boardA").velocity().z, 2.0f, 0.05f) << "along the volume's forward";
    // Three seconds let the board fall and come to rest, so any later movement would have to come
    // from a second knock.
    w.world.frames(150, 0.02f);
    vec3 lying = w.world.object("boardA").transform().position();
    EXPECT_GT(lying.z, 5.5f);
    w.door().Broke_a();
    w.world.frames(30, 0.02f);
    // A new knock at speed 2 would carry the board much farther than 0.01 in these 0.6 s.
    EXPECT_LT(glm::length(w.world.object("boardA").transform().position() - lying), 0.01f)
        << "a board that is off stays where it lies";
}

TEST(NoLightThere, SwitchesTheLightOffInsideAndNeverBackOn) {
    World w(R"([{"id": "lamp"},
      {"id": "zone", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "NoLightThere", "Light": "lamp"}]}, )" +
            mover("barrel", "Barrel", "Untagged", 10) + "]");
    w.put("barrel", {0, 1, 0});
    EXPECT_FALSE(w.shown("lamp"));
    w.put("barrel", {10, 1, 0});
    // The lamp is switched by hand in both directions while the barrel is outside; the zone must
    // neither put it out nor light it.
    w.world.object("lamp").setActive(true);
    w.world.frames(3, 0.02f);
    EXPECT_TRUE(w.shown("lamp")) << "outside, the zone leaves it alone";
    w.world.object("lamp").setActive(false);
    w.world.frames(3, 0.02f);
    EXPECT_FALSE(w.shown("lamp")) << "and shows it no more";
}

TEST(BrakeTrigger, SwapsThePlayersViewForTheGameViewAndBack) {
    // The player's view is made of player, joystick and thisObj, the game's of camGame alone; the
    // scene starts with the first set shown and the second hidden.
    World w(R"([{"id": "peek"}, {"id": "start", "active": false}, {"id": "cam", "active": false}, {"id": "stick"},
      {"id": "look", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "BrakeTrigger", "thisObj": "peek", "btnStart": "start", "camGame": "cam", "Player": "player", "joystick": "stick"}]},
      )" + mover("player", "Player", "Player", 10) +
            "]");
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("start"));
    w.world.component<gk::BrakeTrigger>("look").startGame();
    EXPECT_FALSE(w.shown("start"));
    EXPECT_FALSE(w.shown("player"));
    EXPECT_TRUE(w.shown("cam"));
    EXPECT_FALSE(w.shown("stick"));
    EXPECT_FALSE(w.shown("peek"));
    // The stop has to bring back each object the start took away, including the player, who was
    // switched off while standing in the volume.
    w.world.component<gk::BrakeTrigger>("look").stopGame();
    EXPECT_TRUE(w.shown("player"));
    EXPECT_FALSE(w.shown("cam"));
    EXPECT_TRUE(w.shown("stick"));
    EXPECT_TRUE(w.shown("peek"));
}

TEST(LigherComtroller, PlacesTheTorchRigAndSwitchesItsLights) {
    gk::test::TestWorld world;
    // The resource must be there before the scene opens, because the component places it and then
    // looks for an object named lights.
    world.write("resources/Player.json", R"({"objects": [{"id": "rig", "name": "TorchRig"},
      {"id": "lights", "name": "lights", "parent": "rig", "components": [{"type": "Light", "kind": "spot"}]}]})");
    world.open(R"([{"id": "buttons", "components": [{"type": "LigherComtroller"}]}])");
    world.frames(1);
    gk::Scene& scene = *world.engine().activeScene();
    gk::SceneObject* lights = scene.find("lights");
    ASSERT_NE(lights, nullptr);
    // The resource is called Player but its root is TorchRig without a tag, so a look-up by the
    // Player tag must not find it.
    EXPECT_EQ(scene.findWithTag("Player"), nullptr) << "the rig is no second player";
    auto& buttons = world.component<gk::LigherComtroller>("buttons");
    EXPECT_EQ(buttons.fonarik.get(), lights);
    buttons.LightTurnOff();
    EXPECT_FALSE(lights->activeSelf());
    buttons.LightTurnOn();
    EXPECT_TRUE(lights->activeSelf());
}

// The scene has an object named lights of its own. It must stay unused: with no resource placed,
// the search by name is not reached.
TEST(LigherComtroller, WithoutTheResourceTheButtonsDoNothing) {
    gk::test::TestWorld world;
    world.open(
        R"([{"id": "buttons", "components": [{"type": "LigherComtroller"}]}, {"id": "lamp", "name": "lights"}])");
    world.frames(1);
    auto& buttons = world.component<gk::LigherComtroller>("buttons");
    EXPECT_FALSE(buttons.fonarik) << "the look-up comes after the resource";
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Error), 0);
    // Called directly, the exception reaches the test; it is the engine's guard around a button
    // press that turns it into a log entry.
    EXPECT_THROW(buttons.LightTurnOff(), gk::MissingReference) << "a button's press logs it and the game goes on";
}

TEST(LigherComtroller, ADamagedResourceIsLoggedAndLeavesNothingBehind) {
    gk::test::TestWorld world;
    // The range is a text where a number is needed, and it sits in the child. The root before it
    // is well formed, so the test shows that a half-read rig is not left in the scene.
    world.write("resources/Player.json", R"({"objects": [{"id": "rig", "name": "TorchRig"},
      {"id": "lights", "name": "lights", "parent": "rig", "components": [{"type": "Light", "range": "far"}]}]})");
    world.open(R"([{"id": "buttons", "components": [{"type": "LigherComtroller"}]}])");
    world.frames(2);
    EXPECT_FALSE(world.component<gk::LigherComtroller>("buttons").fonarik);
    EXPECT_TRUE(world.engine().log().contains("resource Player not placed"));
    EXPECT_EQ(world.engine().activeScene()->find("TorchRig"), nullptr);
}

} // namespace
