// Rigid bodies switched between kinematic and falling at run time, on the real physics backend:
// a body held kinematic in the scene falls once released, and releasing it again every frame
// leaves its fall alone.

#include "engine/Collider.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The floor is 1 high and centred at y = -0.5, so its top is at 0, and a box of side 0.5 comes to
// rest with its centre at 0.25. The two boxes stand 3 apart, so neither disturbs the other's fall.
const char* kBodies = R"([
  {"id": "held", "position": [0, 5, 0], "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
  {"id": "again", "position": [3, 5, 0], "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
  {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}
])";

struct Bodies {
    gk::test::TestWorld world;
    // Two frames run while both bodies are still kinematic, so each test releases a body that is
    // already in the physics world.
    Bodies() {
        world.open(kBodies, gk::createBulletPhysics());
        world.frames(2, 0.02f);
    }
    gk::RigidBody& body(const std::string& id) { return world.component<gk::RigidBody>(id); }
    float height(const std::string& id) { return world.object(id).transform().position().y; }
};

TEST(RigidBody, HeldKinematicStaysWhereTheSceneHasIt) {
    Bodies b;
    b.world.frames(30, 0.02f);
    EXPECT_FLOAT_EQ(b.height("held"), 5.0f);
}

TEST(RigidBody, MadeNonKinematicAtRunTimeFallsToTheFloor) {
    Bodies b;
    b.body("held").setKinematic(false);
    b.world.frames(10, 0.02f);
    EXPECT_LT(b.height("held"), 4.9f) << "it falls from the next steps";
    b.world.frames(150, 0.02f);
    EXPECT_NEAR(b.height("held"), 0.25f, 0.05f) << "and comes to rest on the floor";
}

TEST(RigidBody, ReleasedAgainEveryFrameFallsAsFastAsOneReleasedOnce) {
    Bodies b;
    b.body("held").setKinematic(false);
    // Both are released before the same frame, so the repeated calls in the loop are the only
    // difference between them. If each call cleared the velocity, "again" would start from rest at
    // every step and lag far behind.
    b.body("again").setKinematic(false);
    for (int i = 0; i < 40; ++i) {
        b.body("again").setKinematic(false);
        b.world.frames(1, 0.02f);
    }
    EXPECT_LT(b.height("held"), 3.0f);
    EXPECT_NEAR(b.height("again"), b.height("held"), 0.01f) << "a repeated release must not restart the fall";
}

TEST(RigidBody, HeldAgainStopsWhereItIs) {
    Bodies b;
    b.body("held").setKinematic(false);
    b.world.frames(20, 0.02f);
    b.body("held").setKinematic(true);
    // Read after the switch and before the next frame. The exact comparison below then fails if
    // any speed from the 0.4 s of falling carries on once the body is held.
    float at = b.height("held");
    b.world.frames(20, 0.02f);
    EXPECT_FLOAT_EQ(b.height("held"), at);
}

} // namespace
