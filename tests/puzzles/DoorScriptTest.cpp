/*
 * Tests both swinging doors, DoorScript and CodeDoor, through one scene: a hinge with a trigger
 * volume, two buttons, a locked text and two movers. The tests set the fact that unlocks the door,
 * doorKey for DoorScript and codeTyped for CodeDoor, move the player or the monster in or out, and
 * check which objects are shown. The last ones measure the door's turn between its shut pose at
 * -90 degrees and its open pose at 0, driven by the button handlers or by a scene pose that
 * disagrees with the door's values.
 */
#include "engine/Math.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/CodeDoor.h"
#include "puzzles/DoorScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A door with its volume (square about the hinge), its buttons and its text, and two movers
// parked far away: the player and a monster.
std::string doorScene(const char* type, const std::string& fields, float yaw = -90.0f) {
    // The extra fields are pasted in after ButtonClose, so that text must be empty or begin with a
    // comma. The volume spans 1.5 units either way from the hinge, so a body at x 0.5, z 0.5 is
    // inside at any yaw.
    return std::string(R"([
      {"id": "open", "active": false}, {"id": "close", "active": false}, {"id": "text", "active": false},
      {"id": "door", "rotation": [0, )") +
           std::to_string(yaw) + R"(, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.1, 0], "size": [3, 2.2, 3]},
        {"type": ")" +
           type + R"(", "textClosed": "text", "ButtonOpen": "open", "ButtonClose": "close")" + fields + R"(}]},
      {"id": "player", "tag": "Player", "position": [0, 50, 0], "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "isKinematic": true}]},
      {"id": "monster", "position": [10, 50, 0], "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "isKinematic": true}]}
    ])";
}

struct Door : ::testing::Test {
    gk::test::TestWorld world;
    void open(const char* type, const std::string& fields = "", float yaw = -90.0f) {
        world.open(doorScene(type, fields, yaw), gk::createBulletPhysics());
    }
    void place(const char* id, bool inside) {
        // The outside spot is the player's parking place. Tests that take the monster out while
        // the player matters set its position by hand, to its own place at x 10.
        world.object(id).transform().setPosition(inside ? gk::vec3(0.5f, 1, 0.5f) : gk::vec3(0, 50, 0));
        world.frames(3);
    }
    bool shown(const char* id) { return world.object(id).activeSelf(); }
    float degreesFrom(float yaw) {
        return gk::angleBetween(world.object("door").transform().rotation(), gk::euler(0, yaw, 0));
    }
};

} // namespace

TEST_F(Door, WhatThePlayerSeesInsideForEachStateOfTheDoor) {
    struct Row {
        bool open, close, key;
        bool buttonOpen, buttonClose, text;
    };
    const Row rows[] = {
        {false, true, true, true, false, false},  // shut, key taken: open offered
        {false, true, false, false, false, true}, // shut, no key: locked text
        {true, false, true, false, true, false},  // open: close offered
        {true, false, false, false, true, false},
        {false, false, true, false, false, false}, // scene values only: close offered, then withdrawn
        {false, false, false, false, false, true},
        {true, true, true, false, false, false}, // scene values only: neither
        {true, true, false, false, false, false},
    };
    for (const char* type : {"DoorScript", "CodeDoor"}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(type) + " open " + std::to_string(r.open) + " close " + std::to_string(r.close) +
                         " key " + std::to_string(r.key));
            // Both facts take the row's key, so one table serves both types, each door reading its
            // own. They are set before the load to be in place from the first frame.
            gk::fact::doorKey = r.key;
            gk::fact::codeTyped = r.key;
            open(type, std::string(", \"open\": ") + (r.open ? "true" : "false") +
                           ", \"close\": " + (r.close ? "true" : "false"));
            place("player", true);
            EXPECT_EQ(shown("open"), r.buttonOpen);
            EXPECT_EQ(shown("close"), r.buttonClose);
            EXPECT_EQ(shown("text"), r.text);
            place("player", false);
            EXPECT_FALSE(shown("open") || shown("close") || shown("text")) << "nothing shows outside";
        }
    }
}

TEST_F(Door, TheOpenButtonReplacesTheTextTheMomentTheKeyIsTaken) {
    open("DoorScript");
    place("player", true);
    EXPECT_TRUE(shown("text"));
    // The player is already inside, so the button must come from a running check of the fact and
    // not from a new entry.
    gk::fact::doorKey = true;
    world.frames(1);
    EXPECT_TRUE(shown("open"));
    EXPECT_FALSE(shown("text"));
}

TEST_F(Door, AnyColliderOffersTheButtonAndAnyLeavingWithdrawsIt) {
    gk::fact::doorKey = true;
    open("DoorScript");
    place("monster", true);
    EXPECT_TRUE(shown("open")) << "a monster walking in makes the door offer its button";
    place("player", true);
    world.object("monster").transform().setPosition(gk::vec3(10, 50, 0));
    world.frames(3);
    EXPECT_FALSE(shown("open")) << "the monster leaving withdraws it while the player stays";
}

TEST_F(Door, TheCodeDoorOffersForThePlayerOnlyButAnyLeavingWithdraws) {
    gk::fact::codeTyped = true;
    open("CodeDoor");
    place("monster", true);
    EXPECT_FALSE(shown("open"));
    EXPECT_FALSE(world.component<gk::CodeDoor>("door").inTrigger);
    place("player", true);
    EXPECT_TRUE(shown("open"));
    world.object("monster").transform().setPosition(gk::vec3(10, 50, 0));
    world.frames(3);
    EXPECT_FALSE(shown("open")) << "the monster's exit clears inTrigger too";
}

TEST_F(Door, TheCodeDoorsOpenButtonLogsItsEvent) {
    open("CodeDoor");
    world.component<gk::CodeDoor>("door").OpenButton();
    EXPECT_EQ(world.engine().analytics().count("OpenDoorCOde"), 1);
    EXPECT_TRUE(world.component<gk::CodeDoor>("door").open);
}

TEST_F(Door, SwingsAtTwoHundredDegreesASecondAndStopsOnItsPose) {
    open("DoorScript");
    auto& door = world.component<gk::DoorScript>("door");
    door.OpenButton();
    // 200 degrees a second for 0.1 s is 20 degrees a frame, so two frames give 40, and closing for
    // one frame leaves 20. The final opening has 70 degrees to go, 3.5 frames' worth, and the
    // spare frames would reveal an overshoot.
    world.frames(2, 0.1f);
    EXPECT_NEAR(degreesFrom(-90.0f), 40.0f, 0.05f);
    door.CloseButton();
    world.frames(1, 0.1f);
    EXPECT_NEAR(degreesFrom(-90.0f), 20.0f, 0.05f) << "reversed from where it stood, at the same speed";
    door.OpenButton();
    world.frames(10, 0.1f);
    EXPECT_LT(degreesFrom(0.0f), 1e-3f) << "stops exactly on the open pose";
}

TEST_F(Door, SwingsFromTheFirstFrameWhenTheScenePoseDiffers) {
    open("CodeDoor", "", 0.0f); // placed open, but shut by its values
    world.frames(1, 0.1f);
    EXPECT_NEAR(degreesFrom(0.0f), 20.0f, 0.05f);
    // Five frames in all allow 100 degrees for a swing of 90, so the last step has to be cut to
    // the 10 that are left.
    world.frames(4, 0.1f);
    EXPECT_LT(degreesFrom(-90.0f), 1e-3f);
}
