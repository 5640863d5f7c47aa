/*
 * Checks that a Mount hangs its object under another one found by a path of names. The tests open
 * a scene, step frames so that the Mount can look for its target, and then read the parent of its
 * transform. If the target is absent the Mount keeps looking in later frames, and if it lies
 * inside the mounted object it stays where it was.
 */
#include "engine/Mount.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Two objects without the enclosing brackets, so that each test can add its own to the list.
const char* kPlayer = R"({"id": "player", "name": "Player", "position": [0, 1, -48]},
  {"id": "camera", "name": "PlayerCamera", "parent": "player", "position": [0, 0.7, 0]})";

TEST(Mount, RidesUnderTheObjectAtItsPathKeepingItsLocalPlacement) {
    gk::test::TestWorld world;
    world.open(std::string("[") + kPlayer + R"(,
      {"id": "rig", "position": [0.2, -0.2, 0.1], "components": [{"type": "Mount", "path": "Player/PlayerCamera"}]}])");
    world.frames(1);
    gk::Transform& rig = world.object("rig").transform();
    EXPECT_EQ(rig.parent(), &world.object("camera").transform());
    // The local offsets add up along the chain: y is 1 + 0.7 - 0.2 = 1.5, and z is -48 + 0 + 0.1 =
    // -47.9.
    EXPECT_NEAR(rig.position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(rig.position().z, -47.9f, 1e-4f);
    // The new position is read with no frame in between, so a world position follows its parents
    // at once.
    world.object("player").transform().localPosition = {10, 1, 0};
    EXPECT_NEAR(rig.position().x, 10.2f, 1e-4f) << "it goes where the camera goes";
}

TEST(Mount, WaitsForAnObjectPlacedLaterAndSaysSoOnce) {
    gk::test::TestWorld world;
    // The file only makes the resource available. Nothing named Rig is in the scene until
    // placeResource is called.
    world.write("resources/Rig.json",
                R"({"objects": [{"id": "rig", "name": "Rig"}, {"id": "lights", "name": "lights", "parent": "rig"}]})");
    world.open(std::string("[") + kPlayer + R"(,
      {"id": "upgrade", "components": [{"type": "Mount", "path": "Rig/lights"}]}])");
    world.frames(3);
    auto& mount = world.component<gk::Mount>("upgrade");
    EXPECT_FALSE(mount.mounted());
    // Three frames searched in vain, yet there is a single warning.
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Warning), 1);
    gk::Scene& scene = *world.engine().activeScene();
    ASSERT_NE(gk::placeResource(scene, "Rig"), nullptr);
    world.frames(1);
    EXPECT_TRUE(mount.mounted());
    EXPECT_EQ(world.object("upgrade").transform().parent(), &scene.findByPath("Rig/lights")->transform());
}

TEST(Mount, UnderItselfItIsLoggedAndLeftWhereItIs) {
    gk::test::TestWorld world;
    // The path leads to the rig's own child. Mounting there would make the rig its own ancestor, a
    // loop with no root.
    world.open(R"([{"id": "rig", "name": "Rig", "components": [{"type": "Mount", "path": "Rig/lights"}]},
                  {"id": "lights", "name": "lights", "parent": "rig"}])");
    world.frames(2);
    EXPECT_EQ(world.object("rig").transform().parent(), nullptr);
    EXPECT_TRUE(world.engine().log().contains("is this object or inside it"));
}

} // namespace
