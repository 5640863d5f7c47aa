/*
 * Walks an agent round a wall in a real navigation mesh and checks its path, speed and arrival
 * frame by frame. The scene is opened with the Recast backend, which makes the mesh from the
 * colliders at load; after that a destination gives the corners the agent follows.
 */
#include "engine/NavMeshAgent.h"
#include "engine/NavWorld.h"
#include "platform/nav_recast/RecastNav.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A 30 × 30 m floor with a wall across its middle that leaves a gap at the east end.
const char* kLevel = R"({"objects": [
  {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"id": "wall", "position": [-3, 1, 0], "components": [{"type": "BoxCollider", "size": [24, 2, 1]}]},
  {"id": "walker", "position": [-5, 0, -8], "components": [{"type": "NavMeshAgent", "speed": 4}]}
]})";

} // namespace

TEST(NavMeshAgent, WalksAroundTheWallAtItsSpeedAndStopsAtTheDestination) {
    gk::test::TestWorld world;
    world.write("Test.json", kLevel);
    world.build({"Test.json"});
    gk::Engine& engine = world.start(nullptr, nullptr, gk::createRecastNav());
    std::string error;
    ASSERT_TRUE(engine.openScene(0, error)) << error;
    ASSERT_TRUE(engine.nav().ready()) << "built from the scene's static geometry at load";
    auto& agent = world.component<gk::NavMeshAgent>("walker");
    ASSERT_TRUE(agent.setDestination(gk::vec3(-5, 0, 8)));
    // A straight way has two corners, its start and its end; more of them mean a bend.
    ASSERT_GT(agent.corners().size(), 2u) << "the way goes round the wall's east end";
    float planned = agent.remainingDistance();
    EXPECT_GT(planned, 30.0f) << "much longer than the 16 m straight line through the wall";
    gk::vec3 last = world.object("walker").transform().position();
    int frames = 0;
    // Stops after 20 simulated seconds, so an agent that never arrives fails the test instead of
    // hanging it.
    for (; frames < 60 * 20 && agent.hasPath(); ++frames) {
        world.frames(1);
        gk::vec3 p = world.object("walker").transform().position();
        // At 4 m/s one frame may cover 4/60, about 0.067 m.
        EXPECT_LE(glm::length(p - last), 4.0f / 60.0f + 1e-3f) << "never faster than its speed";
        // The wall is 24 m wide around x = -3, so it reaches from -15 to 9, and it is half a metre
        // deep on either side of z = 0.
        EXPECT_FALSE(p.x < 9.0f && std::abs(p.z) < 0.5f) << "never inside the wall";
        last = p;
    }
    EXPECT_FALSE(agent.hasPath());
    // Uses the walker's own height in the target, so the distance is measured on the ground plane.
    EXPECT_NEAR(glm::length(last - gk::vec3(-5, last.y, 8)), 0.0f, 0.2f);
    EXPECT_NEAR(frames / 60.0f, planned / 4.0f, 0.2f) << "walked the planned length at 4 m/s";
}
