/*
 * Checks the capture that runs when the player enters a trigger volume, using real Bullet physics
 * so that the overlap itself is tested. The fixture moves character bodies into the volume and
 * lets a few frames pass, then reads the active flags of five objects. The tests cover who can be
 * caught, whether a second capture works after a revive, and how far the sequence gets when a
 * reference is empty.
 */
#include "monsters/GorrakAttack.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "services/AdsDemoScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using gk::vec3;

// A capture volume at the origin, the player 10 m away and a body tagged "Player" under another
// name beside it; both bodies are character movers, so the volume sees them.
const char* kScene = R"([
  {"id": "m1"}, {"id": "m2"}, {"id": "attacking", "active": false}, {"id": "die", "active": false},
  {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, -10], "components": [{"type": "CharacterController"}]},
  {"id": "impostor", "name": "Body", "tag": "Player", "position": [5, 1, -10], "components": [{"type": "CharacterController"}]},
  {"id": "reach", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
    {"type": "GorrakAttack", "MainGorrak1": "m1", "MainGorrak2": "m2", "GorrakAttacking": "attacking", "DiePanel": "die",
     "Playerr": "player"}]}])";

struct Capture : testing::Test {
    gk::test::TestWorld world;
    void SetUp() override {
        world.open(kScene, gk::createBulletPhysics());
        world.frames(2);
    }
    // The overlap is found by the simulation, not by the move, so frames must run before the
    // result is read.
    void place(const char* id, vec3 p) {
        world.object(id).transform().setPosition(p);
        world.frames(3);
    }
    // True only when the whole sequence has run; a capture that stopped halfway reads as false.
    bool caught() {
        return !world.object("m1").activeSelf() && !world.object("m2").activeSelf() &&
               world.object("attacking").activeSelf() && !world.object("player").activeSelf() &&
               world.object("die").activeSelf();
    }
};

TEST_F(Capture, OnlyTheObjectNamedPlayerIsCaught) {
    place("impostor", {0, 1, 0});
    EXPECT_TRUE(world.object("m1").activeSelf()) << "the tag is not looked at";
    EXPECT_FALSE(world.object("die").activeSelf());
    gk::fact::revivalDue = true;
    // The impostor is still inside the volume here, so its presence must not keep the player from
    // being caught.
    place("player", {0.5f, 1, 0});
    EXPECT_TRUE(caught());
    EXPECT_FALSE(gk::fact::revivalDue) << "a revive earned before the death is dropped";
}

TEST_F(Capture, CatchesAgainAfterThePlayerIsShownAgain) {
    place("player", {0, 1, 0});
    ASSERT_TRUE(caught());
    // What a revive does: everything back, the player away from the volume.
    world.object("attacking").setActive(false);
    world.object("die").setActive(false);
    world.object("m1").setActive(true);
    world.object("m2").setActive(true);
    // The player is moved away before being shown, so that it does not reappear inside the volume
    // and the later move is a fresh entry.
    world.object("player").transform().setPosition({0, 1, -10});
    world.object("player").setActive(true);
    world.frames(3);
    EXPECT_FALSE(caught());
    place("player", {0, 1, 0});
    EXPECT_TRUE(caught());
}

TEST_F(Capture, AnEmptyReferenceEndsTheCaptureWhereItStands) {
    // This reference comes after the two monsters and before the player and the panel, so the
    // first two are already hidden when the sequence stops.
    world.component<gk::GorrakAttack>("reach").GorrakAttacking = {};
    place("player", {0, 1, 0});
    EXPECT_FALSE(world.object("m1").activeSelf());
    EXPECT_FALSE(world.object("m2").activeSelf());
    EXPECT_TRUE(world.object("player").activeSelf()) << "the steps after the empty one did not run";
    EXPECT_FALSE(world.object("die").activeSelf());
    EXPECT_TRUE(world.engine().log().contains("GorrakAttacking"));
}

} // namespace
