/*
 * Runs the chase in a small world, with a monster at the origin and a player placed by each test,
 * and checks how the monster turns, steps and picks its animation state. The scene is built as
 * JSON text, opened by TestWorld and advanced frame by frame. A table covers the edges of sight
 * and of the stopping distance in a single frame; the later tests follow the movement over many
 * frames and the case of a chase with no player.
 */
#include "monsters/Chase.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using gk::vec3;

// The three booleans the chase sets, each the condition of one state.
const std::string kController = R"({"type": "AnimationController",
  "parameters": [{"name": "isIdle", "value": true}, {"name": "isWalking"}, {"name": "isAttacking"}],
  "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Attack"}], "transitions": [
    {"from": "any", "to": "Idle", "when": [{"parameter": "isIdle"}]},
    {"from": "any", "to": "Walk", "when": [{"parameter": "isWalking"}]},
    {"from": "any", "to": "Attack", "when": [{"parameter": "isAttacking"}]}]}]})";

// A monster at the origin turned by `yaw`, and the player at `player`.
std::string scene(float yaw, vec3 player) {
    // Nine significant digits: the float read back is the float written.
    auto n = [](float v) {
        // The longest text %.9g makes of a finite float, such as -1.17549435e-38, is 15 characters
        // and a terminator, so 32 bytes cannot truncate it.
        char b[32];
        std::snprintf(b, sizeof b, "%.9g", v);
        return std::string(b);
    };
    // The controller sits in the same component list as the chase, so both belong to the monster;
    // the chase names its player by id.
    return R"([{"id": "player", "name": "Player", "position": [)" + n(player.x) + ", " + n(player.y) + ", " +
           n(player.z) + R"(]}, {"id": "monster", "rotation": [0, )" + n(yaw) +
           R"(, 0], "components": [{"type": "chase", "player": "player"}, )" + kController + "]}]";
}

// Taking x before z measures the angle from +z towards +x: a facing of (0, 0, 1) gives 0 degrees
// and (1, 0, 0) gives 90.
float yawOf(gk::SceneObject& o) {
    vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

struct Sight {
    const char* what;
    float yaw;         // the monster's facing, degrees
    vec3 player;       // the player's position, the monster standing at the origin
    const char* state; // "Idle" (neither turns nor steps), "Walk" or "Attack" (turns)
    float step;        // metres advanced in one frame
};

class ChaseSight : public testing::TestWithParam<Sight> {};

TEST_P(ChaseSight, OneFrame) {
    const Sight& s = GetParam();
    gk::test::TestWorld world;
    world.open(scene(s.yaw, s.player));
    gk::SceneObject& monster = world.object("monster");
    vec3 before = monster.transform().forward();
    world.frames(1);
    // The monster starts at the origin, so its distance from there is the length of its one step.
    EXPECT_NEAR(glm::length(monster.transform().position()), s.step, 1e-5f);
    // An idle monster must keep its facing exactly. The rows that expect a turn therefore put the
    // player off the monster's facing, as with a yaw of 5 for a player straight ahead; otherwise
    // there would be no angle to close and the check would fail.
    float turned = gk::angleBetween(before, monster.transform().forward());
    std::string state = s.state;
    if (state == "Idle") EXPECT_EQ(turned, 0.0f);
    else EXPECT_GT(turned, 0.0f);
    auto& anim = world.component<gk::AnimationController>("monster");
    EXPECT_EQ(anim.getBool("isIdle"), state == "Idle");
    EXPECT_EQ(anim.getBool("isWalking"), state == "Walk");
    EXPECT_EQ(anim.getBool("isAttacking"), state == "Attack");
    EXPECT_EQ(anim.currentState(), state);
}

// The float point `distance` ahead and to the right nearest to 40 degrees off +z: the first one at
// or beyond 40 degrees (`atOrBeyond`), or the last one inside.
vec3 at40(float distance, bool atOrBeyond) {
    // The angle is worked out in double, so that rounding in the arctangent does not blur which
    // side of 40 degrees a float point lies on.
    auto angle = [](float x, float z) {
        return std::atan2(static_cast<double>(x), static_cast<double>(z)) * 180.0 / M_PI;
    };
    // Rounding to float may land the point on either side of 40 degrees. The first loop below
    // moves x outwards until it is at or beyond the limit, the second moves it back while the next
    // float inwards still is, which leaves the smallest such x.
    float z = static_cast<float>(distance * std::cos(40.0 * M_PI / 180.0));
    float x = static_cast<float>(distance * std::sin(40.0 * M_PI / 180.0));
    while (angle(x, z) < 40.0) x = std::nextafter(x, 100.0f);
    while (angle(std::nextafter(x, 0.0f), z) >= 40.0) x = std::nextafter(x, 0.0f);
    // One float nearer zero is then the last point inside the limit.
    return atOrBeyond ? vec3(x, 0, z) : vec3(std::nextafter(x, 0.0f), 0, z);
}

// Both sight limits are exclusive: 20 m and 40 degrees are already out of sight. Sight distance is
// measured in space, so (0.5, 7, 19) is 20.25 m away and unseen while (0.5, 5, 19) is 19.65 m away
// and seen. The stopping distance is measured on the ground: (0, 6, 10) is 11.7 m away in space,
// yet the monster stands and attacks.
INSTANTIATE_TEST_SUITE_P(
    Chase, ChaseSight,
    testing::Values(Sight{"exactly 20 m ahead", 5, {0, 0, 20}, "Idle", 0},
                    Sight{"just inside 20 m", 5, {0, 0, 19.99f}, "Walk", 0.05f},
                    Sight{"exactly 40 degrees to the right", 0, at40(15, true), "Idle", 0},
                    Sight{"a hair inside 40 degrees to the right", 0, at40(15, false), "Walk", 0.05f},
                    Sight{"exactly 40 degrees to the left", 0, at40(15, true) * vec3(-1, 1, 1), "Idle", 0},
                    Sight{"41 degrees turned away", 41, {0, 0, 15}, "Idle", 0},
                    Sight{"39.9 degrees turned away", 39.9f, {0, 0, 15}, "Walk", 0.05f},
                    Sight{"right behind, close", 0, {0, 0, -2}, "Idle", 0},
                    Sight{"behind, far", 0, {3, 0, -60}, "Idle", 0},
                    Sight{"exactly 10 m on the ground: turns, no step", 20, {0, 0, 10}, "Attack", 0},
                    Sight{"up a level: 6 m higher, 10 m along, no step", 10, {0, 6, 10}, "Attack", 0},
                    Sight{"up a level: height counts towards sight distance", 0, {0.5f, 7, 19}, "Idle", 0},
                    Sight{"up a level: still in sight below 20 m", 0, {0.5f, 5, 19}, "Walk", 0.05f},
                    Sight{"up a level: height counts towards the angle", 0, {0, 12, 12}, "Idle", 0}),
    [](const testing::TestParamInfo<Sight>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite, so two descriptions may not differ in punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Chase, TurnsATenthOfTheRemainingAngleOnTheGroundPlane) {
    gk::test::TestWorld world;
    // 30 degrees to the right and 6 m above: the monster turns about its up axis only.
    world.open(scene(0, {15 * std::sin(glm::radians(30.0f)), 3, 15 * std::cos(glm::radians(30.0f))}));
    gk::SceneObject& monster = world.object("monster");
    world.frames(1);
    EXPECT_NEAR(yawOf(monster), 3.0f, 1e-3f);
    EXPECT_NEAR(monster.transform().forward().y, 0.0f, 1e-6f);
    world.frames(1);
    // The step of 0.05 m taken in the first frame shifts the player's bearing by almost 0.09
    // degrees, and a tenth of that enters the second turn, hence the wider tolerance here.
    EXPECT_NEAR(yawOf(monster), 3.0f + 2.7f, 1e-2f) << "a tenth of what is left, not of the first angle";
}

// The step is a fixed 0.05 m a frame and is not scaled by elapsed time, so ten frames give 0.5 m
// even with the clock stopped.
TEST(Chase, StepsAlongItsNewFacingEachFrameWhetherOrNotTimeRuns) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(scene(0, {0, 0, 18}));
    engine.time().timeScale = 0.0f;
    world.frames(10);
    EXPECT_NEAR(world.object("monster").transform().position().z, 0.5f, 1e-5f);
    EXPECT_EQ(engine.time().time, 0.0) << "the clock stood still the whole time";
}

// From 10.5 m, ten steps of 0.05 m reach the stopping distance. The other twenty frames must add
// nothing, as a single extra step would already read 0.55.
TEST(Chase, StopsAtTenMetresAndWaits) {
    gk::test::TestWorld world;
    world.open(scene(0, {0, 0, 10.5f}));
    world.frames(30);
    EXPECT_NEAR(world.object("monster").transform().position().z, 0.5f, 1e-4f) << "ten steps, then it stood";
}

// The player starts 17.9 m away and the monster covers 2 m in 40 frames, so it stays beyond the
// stopping distance and must step in each frame.
TEST(Chase, CurvesTowardsAPlayerWhoIsOffToTheSide) {
    gk::test::TestWorld world;
    world.open(scene(0, {8, 0, 16}));
    gk::SceneObject& monster = world.object("monster");
    for (int i = 0; i < 40; ++i) {
        vec3 before = monster.transform().position();
        world.frames(1);
        ASSERT_NEAR(glm::length(monster.transform().position() - before), 0.05f, 1e-5f) << "frame " << i;
    }
    vec3 p = monster.transform().position();
    EXPECT_GT(p.x, 0.1f) << "it drifted right as it turned";
    // The path walked is 40 * 0.05 = 2 m long; the straight line from start to end is shorter only
    // if the path bent.
    EXPECT_LT(glm::length(p), 40 * 0.05f - 0.005f) << "a curve, not a straight line";
}

// The chase here has no player field. The frames must still run, with the log naming the field.
TEST(Chase, WithoutAPlayerTheFaultIsLoggedAndTheMonsterStands) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(R"([{"id": "monster", "components": [{"type": "chase"}]}])");
    world.frames(3);
    EXPECT_EQ(world.object("monster").transform().position(), vec3(0.0f));
    EXPECT_TRUE(engine.log().contains("player"));
}

} // namespace
