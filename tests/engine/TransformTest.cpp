/*
 * Checks how a child's world placement is derived from its parent's position, rotation and scale,
 * and how world setters convert back to local values.
 */
#include "engine/Transform.h"
#include "tests/support/Near.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using gk::test::expectNear;

TEST(Transform, ChildrenFollowTheirParentAndWorldSettersKeepTheParent) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      {"id": "child", "parent": "parent", "position": [0, 0, 1]}
    ])");
    gk::Transform& child = world.object("child").transform();
    expectNear(child.position(), gk::vec3(12, 0, 0)); // one unit ahead of a parent turned right, doubled
    expectNear(child.forward(), gk::vec3(1, 0, 0));
    child.setPosition(gk::vec3(10, 4, 0));
    // The world offset from the parent, (0, 4, 0), is halved by its scale of 2; the turn about y
    // leaves it alone.
    expectNear(child.localPosition, gk::vec3(0, 2, 0));
    child.setParent(nullptr, true);
    expectNear(child.position(), gk::vec3(10, 4, 0));
    EXPECT_EQ(world.object("parent").transform().children().size(), 0u);
}
