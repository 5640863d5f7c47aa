// The house doors: each component shows its button while the player stands in the volume of
// its name, hides it on leaving, and its button moves the player to its marker, position only.

#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/CodeDoor.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gk::vec3;

// One door: the volume's name, the component on the player, its button field and handler, and
// its marker field. Volumes stand 10 m apart along x; markers 50 m away along z.
struct Door {
    const char* volume;
    const char* component;
    // Field of the component that holds the button; the name repeats from row to row, which is why
    // object ids are built from the volume instead.
    const char* button;
    const char* handler;
    const char* spawn;
};

// Tests pick doors by row number: 0 is HouseIntwo, 2 and 3 are the two doors of HouseInFour, 5 is
// HouseInEight. A new row belongs at the end, or those indices and the positions from doorX shift.
// The field names follow each component's own spelling, so SpawnPointSeven and SpawnPointseven are
// not interchangeable.
const std::vector<Door> kDoors = {
    {"EnterTrigger2", "HouseIntwo", "ButtonIn", "FirstHouseEnter", "SpawnPointtwo"},
    {"EnterTrigger3", "HouseInThree", "ButtonIn", "FirstHouseEnter", "SpawnPointthree"},
    {"EnterTrigger4", "HouseInFour", "ButtonIn", "FirstHouseEnter", "SpawnPointfour"},
    {"EnterTrigger4_2", "HouseInFour", "ButtonIn2", "SecondHouseEnter", "SpawnPointfour2"},
    {"EnterTrigger7", "HouseInSeven", "ButtonIn", "FirstHouseEnter", "SpawnPointSeven"},
    {"EnterTrigger8", "HouseInEight", "ButtonIn", "FirstHouseEnter", "SpawnPointSeven"},
    {"ExitTrigger", "HouseExit", "ButtonExit", "FirstHouseEnter", "SpawnPointExit"},
    {"ExitTrigger2", "HouseExittwo", "ButtonExit", "FirstHouseEnter", "SpawnPointtwoleave"},
    {"ExitTrigger3", "HouseExitThree", "ButtonExit", "threeHouseEnter", "SpawnPointthreeleave"},
    {"ExitTrigger4", "HouseExitFour", "ButtonExit", "FirstHouseEnter", "SpawnPointfourleave"},
    {"ExitTrigger4_2", "HouseExitFour", "ButtonExit2", "SecondHouseEnter", "SpawnPointfourleave2"},
    {"ExitTrigger7", "HouseExitSeven", "ButtonExit", "FirstHouseEnter", "SpawnPointseven"},
    {"ExitTrigger8", "HouseExiteight", "ButtonIn", "FirstHouseEnter", "SpawnPointSeven"},
    {"ExitTrigger6", "CodeLockexit", "ButtonExit", "FirstHouseEnter", "SpawnPoint6leave"},
};

std::string idOf(const std::string& volume) { return "v_" + volume; }
std::string buttonId(const Door& d) { return std::string("b_") + d.volume; }
std::string spawnId(const Door& d) { return std::string("s_") + d.volume; }
// Counting from i + 1 puts row 0 at x = 10 and leaves x = 0 free, where the player starts and
// where tests send it to be outside the doors.
float doorX(size_t i) { return 10.0f * static_cast<float>(i + 1); }

std::string vec(vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The player carries one component per door class, every reference set; `extra` adds objects.
std::string doorScene(const std::string& extra = "") {
    // Each piece added to objects opens with a comma, because they are joined on after the player
    // and the two notices; a caller's extra has to open with one too.
    std::string objects;
    std::string components;
    std::vector<std::string> seen;
    for (size_t i = 0; i < kDoors.size(); ++i) {
        const Door& d = kDoors[i];
        objects += R"(, {"id": ")" + idOf(d.volume) + R"(", "name": ")" + d.volume + R"(", "position": )" +
                   vec({doorX(i), 1, 0}) +
                   R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})";
        objects += R"(, {"id": ")" + buttonId(d) + R"(", "active": false})";
        // The marker is turned to 120 degrees while the player starts at 37, so a door that copied
        // the facing as well as the place would be caught.
        objects += R"(, {"id": ")" + spawnId(d) + R"(", "position": )" + vec({doorX(i), 1, 50}) +
                   R"(, "rotation": [0, 120, 0]})";
    }
    // Collects the fields from the rows that name the component: HouseInFour gets ButtonIn with
    // SpawnPointfour and ButtonIn2 with SpawnPointfour2 in one object.
    auto fieldsOf = [&](const std::string& component) {
        std::string f = R"("Player": "player")";
        for (const Door& d : kDoors) {
            if (component != d.component) continue;
            f += std::string(R"(, ")") + d.button + R"(": ")" + buttonId(d) + R"(", ")" + d.spawn + R"(": ")" +
                 spawnId(d) + "\"";
        }
        return f;
    };
    for (const Door& d : kDoors) {
        // Without this check HouseInFour and HouseExitFour, with two rows each, would be put on
        // the player twice.
        if (std::find(seen.begin(), seen.end(), d.component) != seen.end()) continue;
        seen.push_back(d.component);
        components += std::string(R"(, {"type": ")") + d.component + "\", " + fieldsOf(d.component);
        if (std::string(d.component) == "HouseIntwo") components += R"(, "Textee": "notice2")";
        if (std::string(d.component) == "HouseInEight") components += R"(, "Texteee": "notice8")";
        components += "}";
    }
    return R"([{"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, -20], "rotation": [0, 37, 0],
               "components": [{"type": "CharacterController"})" +
           components + R"(]},
              {"id": "notice2", "active": false}, {"id": "notice8", "active": false})" +
           objects + extra + "]";
}

struct DoorWorld {
    gk::test::TestWorld world;

    explicit DoorWorld(const std::string& extra = "") { world.open(doorScene(extra), gk::createBulletPhysics()); }

    void stand(vec3 at) {
        world.object("player").transform().setPosition(at);
        world.frames(3);
    }
    void standIn(size_t i) { stand({doorX(i), 1, 0}); }
    // The buttons and notices have no parent in this scene, so their own flag tells whether they
    // are shown.
    bool shown(const std::string& id) { return world.object(id).activeSelf(); }
    // Calls the door's handler by name on the matching component, not through the button, so it
    // works whether or not the button is shown. It runs no frame: the player has already moved
    // when it returns.
    void press(const Door& d) {
        gk::SceneObject& player = world.object("player");
        for (const auto& c : player.components())
            if (c->typeName() == d.component) c->type().handler(d.handler)->invoke(*c, gk::Value());
    }
};

class EveryDoor : public ::testing::TestWithParam<size_t> {};

TEST_P(EveryDoor, ShowsItsButtonInItsVolumeAndMovesThePlayerToItsMarker) {
    const Door& d = kDoors[GetParam()];
    DoorWorld w;
    // Row 0 shows its button only with the pliers and row 5 only with the red key, so both flags
    // are set to let one test body cover the table.
    gk::fact::pliers = true;
    gk::fact::redKey = true;
    w.standIn(GetParam());
    // Both references point into kDoors, so comparing addresses asks whether they are the same
    // row. Going through the table also catches a neighbour's button that came on.
    for (const Door& other : kDoors)
        EXPECT_EQ(w.shown(buttonId(other)), &other == &d) << other.volume << " while standing in " << d.volume;

    w.press(d);
    // A frame runs before the check, so the new place also has to last through an update with the
    // character controller on the player.
    w.world.frames(1);
    gk::Transform& body = w.world.object("player").transform();
    EXPECT_NEAR(glm::distance(body.position(), w.world.object(spawnId(d)).transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(body.eulerAngles().y, 37.0f, 0.01f) << "the marker's facing is not applied";
    // The button is hidden by leaving the volume, which physics has to notice first, hence two
    // more frames.
    w.world.frames(2);
    EXPECT_FALSE(w.shown(buttonId(d))) << "leaving the volume hides the button";
}

// Range leaves out its end, so the 14 rows give 0 to 13, and a row added to the table is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(HouseDoors, EveryDoor, ::testing::Range<size_t>(0, kDoors.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // gtest takes letters, digits and underscores in a case name and
                             // needs the names distinct; the volume names meet both.
                             return std::string(kDoors[info.param].volume);
                         });

TEST(HouseDoors, AVolumeOfAnotherNameShowsNothing) {
    DoorWorld w(R"(, {"id": "wrong", "name": "enterTrigger3", "position": [0, 1, -40],
                     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
                   {"id": "spaced", "name": "EnterTrigger3 ", "position": [0, 1, -60],
                     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})");
    // With both gates open, a button that stays hidden points to the name not matching: one volume
    // differs in the case of its first letter, the other in a trailing space.
    gk::fact::pliers = true;
    gk::fact::redKey = true;
    for (float z : {-40.0f, -60.0f}) {
        w.stand({0, 1, z});
        for (const Door& d : kDoors) EXPECT_FALSE(w.shown(buttonId(d))) << d.volume;
    }
}

TEST(HouseIntwo, ShowsOnlyTheNoticeWithoutThePliersAndTheButtonAsSoonAsTheyAreTaken) {
    DoorWorld w;
    w.standIn(0);
    EXPECT_TRUE(w.shown("notice2"));
    EXPECT_FALSE(w.shown(buttonId(kDoors[0])));
    // Set while the player stands still inside, so the component has to look at the flag during
    // the stay as well as on entering.
    gk::fact::pliers = true;
    w.world.frames(2);
    EXPECT_TRUE(w.shown(buttonId(kDoors[0]))) << "the gate opens without leaving the volume";
    EXPECT_TRUE(w.shown("notice2")) << "the notice stays up until the player leaves";
    w.stand({0, 1, -20});
    EXPECT_FALSE(w.shown("notice2"));
    EXPECT_FALSE(w.shown(buttonId(kDoors[0])));
}

TEST(HouseInEight, AlwaysShowsItsNoticeAndTheButtonBesideItWithTheRedKey) {
    DoorWorld w;
    w.standIn(5);
    EXPECT_TRUE(w.shown("notice8"));
    EXPECT_FALSE(w.shown(buttonId(kDoors[5])));
    gk::fact::redKey = true;
    w.world.frames(2);
    EXPECT_TRUE(w.shown("notice8"));
    EXPECT_TRUE(w.shown(buttonId(kDoors[5])));
    w.stand({0, 1, -20});
    EXPECT_FALSE(w.shown("notice8"));
    EXPECT_FALSE(w.shown(buttonId(kDoors[5])));
}

TEST(HouseInFour, StandingInBothVolumesShowsBothButtonsAndEachLeadsToItsOwnMarker) {
    DoorWorld w;
    // Between the two doors' volumes (x = 30 and 40, 2 m wide): grow the second one to reach.
    w.world.object(idOf("EnterTrigger4_2")).transform().setPosition({31.5f, 1, 0});
    // Row 2 spans x = 29 to 31 and the moved row 3 spans 30.5 to 32.5, so they share 30.5 to 31,
    // and 30.8 lies in both.
    w.stand({30.8f, 1, 0});
    EXPECT_TRUE(w.shown(buttonId(kDoors[2])));
    EXPECT_TRUE(w.shown(buttonId(kDoors[3])));
    w.press(kDoors[3]);
    EXPECT_NEAR(glm::distance(w.world.object("player").transform().position(),
                              w.world.object(spawnId(kDoors[3])).transform().position()),
                0.0f, 1e-3f);
    w.world.frames(2);
    EXPECT_FALSE(w.shown(buttonId(kDoors[2])));
    EXPECT_FALSE(w.shown(buttonId(kDoors[3])));
}

TEST(HouseIn, PutsEveryColliderThatLeavesAtTheWarpExitAndHidesItsButtonForItsOwnVolume) {
    // Here HouseIn moves its own object, a kinematic body with a small trigger sphere instead of a
    // character controller. The warp spot is clear of the places where the carrier stops, so a
    // warped volume is not entered again by chance.
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "carrier", "name": "Carrier", "position": [0, 1, -10], "rotation": [0, 80, 0], "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.4}, {"type": "RigidBody", "isKinematic": true},
        {"type": "HouseIn", "PlayerTransform": "carrier", "TeleportGoal": "goal", "WarpExit": "warp", "ButtonIn": "button"}]},
      {"id": "door", "name": "EnterTrigger", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"id": "other", "name": "Pickup", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"id": "button", "active": false},
      {"id": "goal", "position": [0, 1, 50], "rotation": [0, 200, 0]},
      {"id": "warp", "position": [7, 1, 7]}
    ])",
               gk::createBulletPhysics());
    auto at = [&](const char* id) { return world.object(id).transform().position(); };
    gk::Transform& carrier = world.object("carrier").transform();

    carrier.setPosition({0, 1, 10});
    world.frames(3);
    // Leaving, not entering, is what sends the volume to the warp spot, so the carrier has to stop
    // in it first and then move off.
    carrier.setPosition({0, 1, 30});
    world.frames(3);
    EXPECT_NEAR(glm::distance(at("other"), vec3(7, 1, 7)), 0.0f, 1e-3f) << "any collider leaving is warped";
    EXPECT_FALSE(world.object("button").activeSelf());

    carrier.setPosition({0, 1, 0});
    world.frames(3);
    EXPECT_TRUE(world.object("button").activeSelf());
    for (const auto& c : world.object("carrier").components())
        if (c->typeName() == "HouseIn") c->type().handler("FirstHouseEnter")->invoke(*c, gk::Value());
    // Checked before another frame runs: the handler moves the carrier at once and keeps its 80
    // degrees, not the goal's 200.
    EXPECT_NEAR(glm::distance(carrier.position(), vec3(0, 1, 50)), 0.0f, 1e-3f);
    EXPECT_NEAR(carrier.eulerAngles().y, 80.0f, 0.01f);
    // The jump to the goal counts as leaving, so these frames also hide the button and send the
    // door itself to the warp spot.
    world.frames(3);
    EXPECT_FALSE(world.object("button").activeSelf());
    EXPECT_NEAR(glm::distance(at("door"), vec3(7, 1, 7)), 0.0f, 1e-3f) << "its own volume is warped too";
}

TEST(CodeLockIn, MovesThePlayerToItsMarkerAndReactsToNoVolume) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "player", "name": "Player", "position": [0, 1, 0], "rotation": [0, 15, 0], "components": [
        {"type": "CharacterController"}, {"type": "CodeLockIn", "Player": "player", "SpawnPoint": "inside"}]},
      {"id": "door", "name": "ExitTrigger6", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"id": "inside", "position": [3, 1, 60], "rotation": [0, 90, 0]}
    ])",
               gk::createBulletPhysics());
    // The player starts inside the volume named ExitTrigger6, so these frames give CodeLockIn the
    // chance to react; the scene gives it no button, and the log is checked for errors at the end.
    world.frames(3);
    gk::SceneObject& player = world.object("player");
    for (const auto& c : player.components())
        if (c->typeName() == "CodeLockIn") c->type().handler("FirstHouseEnter")->invoke(*c, gk::Value());
    EXPECT_NEAR(glm::distance(player.transform().position(), vec3(3, 1, 60)), 0.0f, 1e-3f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 15.0f, 0.01f);
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Error), 0);
}

TEST(CodeLockIn, ThePromptBehindTheCodeDoorOffersTheWayInOnlyOnceTheCodeIsTyped) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, -10], "components": [{"type": "CharacterController"}]},
      {"id": "prompt", "name": "CodeLockPrompt", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
        {"type": "TriggerRelay", "flag": "CodeDoor.doorKey",
         "onEnter": [{"target": "enter", "component": "ShowHide", "handler": "Show"}],
         "onExit": [{"target": "enter", "component": "ShowHide", "handler": "Hide"}]}]},
      {"id": "enter", "active": false, "components": [{"type": "ShowHide"}]}
    ])",
               gk::createBulletPhysics());
    gk::Transform& body = world.object("player").transform();
    body.setPosition({0, 1, 0});
    world.frames(3);
    EXPECT_FALSE(world.object("enter").activeSelf()) << "the code has not been typed";
    // codeTyped is the shared flag that the scene calls CodeDoor.doorKey. Setting it with the
    // player inside makes the relay run its onEnter late, without a new entry.
    gk::fact::codeTyped = true;
    world.frames(2);
    EXPECT_TRUE(world.object("enter").activeSelf()) << "offered while the player still stands there";
    body.setPosition({0, 1, -10});
    world.frames(2);
    EXPECT_FALSE(world.object("enter").activeSelf());
    // With the flag already on, coming back runs onEnter again; the relay is not used up by its
    // first showing.
    body.setPosition({0, 1, 0});
    world.frames(2);
    EXPECT_TRUE(world.object("enter").activeSelf());
}

TEST(TriggerRelay, NamingAnUnknownFlagIsLoggedAndNeverEnters) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [{"type": "CharacterController"}]},
      {"id": "prompt", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "TriggerRelay", "flag": "CodeDoor.doorkey", "onEnter": [{"target": "enter", "component": "ShowHide", "handler": "Show"}]}]},
      {"id": "enter", "active": false, "components": [{"type": "ShowHide"}]}
    ])",
               gk::createBulletPhysics());
    // The name differs from CodeDoor.doorKey just in its small k, so flag names are matched by
    // case; an unknown one keeps the relay shut instead of counting as no condition.
    world.frames(3);
    EXPECT_FALSE(world.object("enter").activeSelf());
    EXPECT_TRUE(world.engine().log().contains("no shared flag \"CodeDoor.doorkey\""));
}

} // namespace
