/*
 * Runs small JSON scenes through the engine and checks how a monster notices the player, chases it
 * and wanders, and how a simple homing body moves, stops and removes itself. The monster tests
 * build their scene with level and pass it to MonsterWorld::open, which starts the engine with
 * Bullet physics and Recast navigation; they then step frames and read the outcome from the
 * components. A scene must be open before ai, agent or aware is used. The homing tests use a bare
 * TestWorld with Bullet and no navigation.
 */
#include "engine/Log.h"
#include "monsters/AIExample.h"
#include "monsters/PlayerExample.h"
#include "monsters/SimpleAIController.h"
#include "platform/nav_recast/RecastNav.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gk::vec3;

// Nine significant digits are enough to tell any two floats apart, so a position placed one float
// step from a limit keeps that step when written into the scene text.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}
std::string at(vec3 p) { return "[" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + "]"; }

// A 40 × 40 m floor; a monster at the origin facing +z, on layer 10 with a trigger body; the
// player (a mover tagged "Player" that makes noises reaching layer 10) where the test puts it.
std::string level(vec3 player, const std::string& monsterFields = "", const std::string& extra = "",
                  vec3 monster = {0, 1, 0}) {
    // monsterFields lands inside the AIExample component after "fpsc", and extra lands after the
    // last object, so a non-empty value for either must begin with a comma. Left empty, both still
    // give valid JSON.
    return R"({"objects": [
      {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"id": "player", "name": "Player", "tag": "Player", "position": )" +
           at(player) + R"(, "components": [
        {"type": "CharacterController"}, {"type": "AudioSource"},
        {"type": "PlayerExample", "shootSound": "shot", "zombieLayer": [10]}]},
      {"id": "zombie", "name": "Zombie1", "tag": "Zombie", "layer": 10, "position": )" +
           at(monster) + R"(, "components": [
        {"type": "NavMeshAgent"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
        {"type": "AIExample", "fpsc": "player")" +
           monsterFields + R"(},
        {"type": "AnimationController", "parameters": [{"name": "Aware"}], "layers": [{"states": [{"name": "Walk"}]}]}]})" +
           extra + "]}";
}

// Kept apart from the gtest fixture so that a parameterised test can make one as a local, while
// the Monster fixture inherits the same helpers.
struct MonsterWorld {
    gk::test::TestWorld world;
    gk::AIExample* ai = nullptr;
    void open(const std::string& scene) {
        // Seeded before the scene loads, so the random wander points do not change from run to
        // run.
        gk::Random::seed(3);
        world.write("Test.json", scene);
        world.build({"Test.json"});
        gk::Engine& engine = world.start(nullptr, gk::createBulletPhysics(), gk::createRecastNav());
        std::string error;
        ASSERT_TRUE(engine.openScene(0, error)) << error;
        // ASSERT_TRUE can only stand in a function returning void, so the monster is handed back
        // through this member. It stays null if the load fails.
        ai = &world.component<gk::AIExample>("zombie");
    }
    gk::NavMeshAgent& agent() { return world.component<gk::NavMeshAgent>("zombie"); }
    bool aware() { return world.component<gk::AnimationController>("zombie").getBool("Aware"); }
    // The button is held down across one whole frame, so the player component gets to see the
    // press; the release comes after that frame. The shot it causes is the noise the hearing tests
    // rely on.
    void click() {
        world.engine().input().mouseDown({10, 10});
        world.frames(1);
        world.engine().input().mouseUp();
    }
};

struct Monster : testing::Test, MonsterWorld {};

// The float point `distance` away on the right nearest to `degrees` off +z: the first at or
// beyond it, or the last one inside.
vec3 atAngle(float degrees, float distance, bool atOrBeyond) {
    // Works in double and measures from +z, the way the monster faces, so that the search below
    // can tell neighbouring float positions apart.
    auto angle = [](float x, float z) {
        return std::atan2(static_cast<double>(x), static_cast<double>(z)) * 180.0 / M_PI;
    };
    float z = static_cast<float>(distance * std::cos(degrees * M_PI / 180.0));
    // Rounding can put x on either side of the angle, so the two loops walk it one float at a time
    // to the smallest value at or beyond it. For 60 degrees at 6 m, z is 3 and x is about 5.196;
    // the float just below x is the last position inside the cone.
    float x = static_cast<float>(distance * std::sin(degrees * M_PI / 180.0));
    while (angle(x, z) < degrees) x = std::nextafter(x, 100.0f);
    while (angle(std::nextafter(x, 0.0f), z) >= degrees) x = std::nextafter(x, 0.0f);
    return atOrBeyond ? vec3(x, 1, z) : vec3(std::nextafter(x, 0.0f), 1, z);
}

struct Sighting {
    const char* what;
    vec3 player;
    bool wall; // a wall across at z = 3
    bool seen;
};
class MonsterSight : public testing::TestWithParam<Sighting> {};

// Each case builds its own world. The wall case puts the player at the same 6 m straight ahead as
// the first case, so the wall alone makes the difference.
TEST_P(MonsterSight, SeesOnlyStrictlyInsideTheConeAndRangeWithAClearLine) {
    const Sighting& s = GetParam();
    MonsterWorld m;
    std::string wall =
        s.wall
            ? R"(, {"id": "wall", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [20, 2, 0.5]}]})"
            : "";
    m.open(level(s.player, "", wall));
    m.world.frames(2);
    EXPECT_EQ(m.ai->isAware, s.seen) << s.what;
}

// The limits are tested in pairs, one case on the limit and one just inside it: 60 degrees at 6 m,
// and 10 m against 9.99 m. Cases are named by index because gtest test names cannot hold the
// spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(AIExample, MonsterSight,
                         testing::Values(Sighting{"straight ahead", {0, 1, 6}, false, true},
                                         Sighting{"exactly 60 degrees off", atAngle(60, 6, true), false, false},
                                         Sighting{"a hair inside 60 degrees", atAngle(60, 6, false), false, true},
                                         Sighting{"exactly 10 m ahead", {0, 1, 10}, false, false},
                                         Sighting{"just inside 10 m", {0, 1, 9.99f}, false, true},
                                         Sighting{"behind the monster", {0, 1, -4}, false, false},
                                         Sighting{"behind a wall", {0, 1, 6}, true, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Monster, OnceAwareItChasesThePlayerAtChaseSpeedForGood) {
    open(level({0, 1, 6}));
    world.frames(2);
    ASSERT_TRUE(ai->isAware);
    world.frames(1);
    EXPECT_EQ(agent().speed, 7);
    EXPECT_TRUE(aware());
    // About 21 m from the origin and behind the monster's first facing, so both range and cone
    // rule out a new sighting. The destination must still follow the player there.
    world.object("player").transform().setPosition({15, 1, -15});
    world.frames(2);
    EXPECT_TRUE(ai->isAware) << "out of sight, still aware";
    EXPECT_EQ(agent().destination().x, 15);
    EXPECT_EQ(agent().destination().z, -15);
}

TEST_F(Monster, ANoiseAlertsThroughAWallWhereSightDoesNot) {
    // The wall at z = 2 stands between the monster at the origin and the player at z = 4. The
    // crate is 1 m from the player on layer 10, so the noise meets a collider there that has no
    // AIExample.
    std::string wall =
        R"(, {"id": "wall", "position": [0, 1, 2], "components": [{"type": "BoxCollider", "size": [20, 2, 0.5]}]},
      {"id": "crate", "layer": 10, "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})";
    open(level({0, 1, 4}, "", wall));
    world.frames(10);
    EXPECT_FALSE(ai->isAware) << "4 m ahead, behind the wall";
    click();
    EXPECT_TRUE(ai->isAware) << "the crate on the monster layer without an AIExample is passed over";
    EXPECT_TRUE(world.engine().log().count(gk::LogLevel::Error) == 0);
}

TEST_F(Monster, AFarMonsterAlertedChasesFromItsNextFrame) {
    // Both waypoints lie at z = 15 and the player at z = -15, so a destination with z = -15 can
    // only mean the chase, not the patrol. The 30 m between them keeps sight out of it.
    open(level({0, 1, -15}, R"(, "wanderType": "Waypoint", "waypoints": ["w1", "w2"])",
               R"(, {"id": "w1", "position": [10, 1, 15]}, {"id": "w2", "position": [-10, 1, 15]})", {0, 1, 15}));
    world.frames(5);
    ASSERT_FALSE(ai->isAware);
    EXPECT_EQ(agent().speed, 4);
    ai->OnAware(); // as a noise does, whatever the distance
    world.frames(1);
    EXPECT_EQ(agent().speed, 7);
    EXPECT_EQ(agent().destination().z, -15);
    EXPECT_TRUE(aware());
}

TEST_F(Monster, NoiseReachesOnlyWithinTheSoundIntensity) {
    // The monster faces away from a player 30 m behind it, so sight cannot alert it and the click
    // is the only thing that could.
    open(level({0, 1, -15}, "", "", {0, 1, 15}));
    world.frames(2);
    click();
    EXPECT_FALSE(ai->isAware) << "30 m away, the noise reaches 5 m";
}

TEST_F(Monster, AZombieWalkingIntoThePlayerIsAlerted) {
    // The player starts 6 m behind a monster whose fov is 1, so it goes unseen at first. The later
    // move puts it 0.2 m from where the monster started, well inside reach of the trigger sphere
    // of radius 0.5.
    open(level({0, 1, -6}, R"(, "fov": 1)", "", {0, 1, 0}));
    world.frames(2);
    ASSERT_FALSE(ai->isAware);
    world.object("player").transform().setPosition({0, 1, 0.2f});
    world.frames(3);
    EXPECT_TRUE(ai->isAware);
}

TEST_F(Monster, WandersToRandomPointsOnTheMeshAtItsOwnHeight) {
    // The player waits 19 m behind, beyond the 10 m sight range, so the monster keeps wandering
    // for the whole test.
    open(level({0, 1, -19}, R"(, "fov": 1)"));
    world.frames(1);
    vec3 first = ai->wanderPoint;
    // The floor's top is at y = 0, so a height of 1 shows that the point takes the monster's own
    // height and not the mesh's.
    EXPECT_EQ(first.y, 1.0f);
    EXPECT_LE(glm::length(vec3(first.x, 0, first.z)), 14.0f);
    world.frames(60 * 12);
    EXPECT_GT(glm::distance(world.object("zombie").transform().position(), vec3(0, 1, 0)), 0.5f) << "it walked";
    EXPECT_NE(ai->wanderPoint, first) << "reached one and picked another";
    EXPECT_EQ(agent().speed, 4);
    EXPECT_FALSE(aware());
}

TEST_F(Monster, DrawsEachWanderPointAroundWhereItStandsNow) {
    open(level({0, 1, -19}, R"(, "fov": 1, "wanderRadius": 3)"));
    world.frames(1);
    // Each spot is at least 13 m from the start, so a point drawn round the starting position
    // instead would miss the 6 m bound by a wide margin.
    for (vec3 spot : {vec3(12, 1, 12), vec3(-14, 1, 6), vec3(5, 1, -12)}) {
        world.object("zombie").transform().setPosition(spot);
        for (int pick = 0; pick < 20; ++pick) {
            vec3 p = ai->RandomWanderPoint();
            EXPECT_LE(glm::distance(p, spot), 2 * 3 + 0.01f)
                << "within 3 m of it, moved onto the mesh by up to 3 m more";
            EXPECT_EQ(p.y, spot.y);
        }
    }
}

TEST_F(Monster, NeverPicksAPointBeyondAWallItHasNoWayRound) {
    // A pen of walls round the monster, 6 m square; the floor outside is mesh it cannot reach.
    const char* pen = R"(,
      {"id": "n", "position": [0, 0.5, 3.5], "components": [{"type": "BoxCollider", "size": [8, 1, 1]}]},
      {"id": "s", "position": [0, 0.5, -3.5], "components": [{"type": "BoxCollider", "size": [8, 1, 1]}]},
      {"id": "e", "position": [3.5, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 8]}]},
      {"id": "w", "position": [-3.5, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 8]}]})";
    // The pen's inner faces are 3 m from the centre, while a wander radius of 8 makes many draws
    // fall outside it. Those draws are the ones this test is about.
    open(level({0, 1, -19}, R"(, "fov": 1, "wanderRadius": 8)", pen));
    int picks = 0;
    vec3 last = ai->wanderPoint;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.frames(1);
        // A pick is counted when the point differs from the frame before, so a minute of frames
        // gives both the number of picks and a bound on every point chosen.
        if (ai->wanderPoint != last) ++picks, last = ai->wanderPoint;
        // A point counts as reached within 2 m: one on the wall's top may lie just beyond the pen.
        ASSERT_LT(std::max(std::abs(last.x), std::abs(last.z)), 3.0f + gk::AIExample::kReached) << "frame " << frame;
    }
    vec3 at = world.object("zombie").transform().position();
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 3.0f) << "the walls hold it";
    // The position check alone would also pass for a monster stuck against a wall; a steady count
    // of new points shows that it goes on reaching them.
    EXPECT_GE(picks, 10) << "held at a wall short of a point beyond it, it would stand there for good";
}

TEST_F(Monster, WithNoMeshInReachItStaysAndPicksAgain) {
    // The floor spans 20 m each way from the origin, so at (100, 100) there is no mesh near. The
    // wander point then falls back to the monster's own position, which leaves it standing.
    open(level({0, 1, -19}, R"(, "fov": 1)", "", {100, 1, 100}));
    world.frames(30);
    EXPECT_EQ(world.object("zombie").transform().position(), vec3(100, 1, 100));
    EXPECT_EQ(ai->wanderPoint, vec3(100, 1, 100));
}

TEST_F(Monster, OneWaypointWarnsEveryFrameAndStays) {
    // The wander type is given here as the number 1 and elsewhere as "Waypoint"; the scene accepts
    // both forms.
    open(level({0, 1, -19}, R"(, "fov": 1, "wanderType": 1, "waypoints": ["w1"])",
               R"(, {"id": "w1", "position": [10, 1, 10]})"));
    // Warnings from earlier would spoil the count; after the clear, five frames must give exactly
    // five.
    world.engine().log().clear();
    world.frames(5);
    int warnings = 0;
    for (const auto& line : world.engine().log().lines())
        warnings += line.text == "Please assign more than 1 waypoint to the AI: Zombie1";
    EXPECT_EQ(warnings, 5);
    EXPECT_EQ(world.object("zombie").transform().position(), vec3(0, 1, 0));
}

TEST_F(Monster, WaypointsAreWalkedInALoop) {
    open(level({0, 1, -19}, R"(, "fov": 1, "wanderType": "Waypoint", "wanderSpeed": 6, "waypoints": ["w1", "w2"])",
               R"(, {"id": "w1", "position": [8, 1, 0]}, {"id": "w2", "position": [-8, 1, 0]})"));
    // Holds each change of index, starting from the first target. The legs are about 6 m and then
    // 12 m, as a point counts as reached within 2 m, so at 6 m/s three changes take some 5 of the
    // 12 seconds.
    std::vector<int> order{0};
    for (int i = 0; i < 60 * 12; ++i) {
        world.frames(1);
        if (ai->waypointIndex != order.back()) order.push_back(ai->waypointIndex);
    }
    // Must stay an ASSERT: the next line reads four entries from the vector.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{0, 1, 0, 1}));
}

// --- SimpleAIController -------------------------------------------------------------------------

std::string homing(const std::string& fields, const std::string& extra = "") {
    // The target's distance of 10.05 m is not a whole number of steps of 10/60 m: sixty steps
    // reach 10 m and the next passes the target, so the body never lands exactly on it. Non-empty
    // fields and extra must begin with a comma.
    return R"([{"id": "target", "position": [0, 0, 10.05]},
      {"id": "homer", "components": [{"type": "SimpleAIController", "target": "target")" +
           fields + R"(},
        {"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]})" +
           extra + "]";
}

// The target is about 60 frames away, so most of the 180 frames check the body passing and
// circling it, where each frame must still cover a full step.
TEST(SimpleAIController, WithStoppingDistanceZeroItNeverStops) {
    gk::test::TestWorld world;
    world.open(homing(""), gk::createBulletPhysics());
    vec3 last = world.object("homer").transform().position();
    for (int i = 0; i < 180; ++i) {
        world.frames(1);
        vec3 now = world.object("homer").transform().position();
        ASSERT_NEAR(glm::distance(now, last), 10.0f / 60.0f, 1e-4f) << "frame " << i;
        last = now;
    }
}

TEST(SimpleAIController, StopsWithinItsStoppingDistance) {
    gk::test::TestWorld world;
    world.open(homing(R"(, "stoppingDistance": 2)"), gk::createBulletPhysics());
    world.frames(120);
    vec3 p = world.object("homer").transform().position();
    EXPECT_LE(glm::distance(p, vec3(0, 0, 10.05f)), 2.0f);
    // It stops on the first frame that ends within 2 m, so it can be at most one step further in:
    // 49 steps make 8.17 m and leave 1.88 m, between 1.83 and 2.
    EXPECT_GT(glm::distance(p, vec3(0, 0, 10.05f)), 2.0f - 10.0f / 60.0f);
    world.frames(10);
    EXPECT_EQ(world.object("homer").transform().position(), p);
}

TEST(SimpleAIController, RemovesItselfOnEntryOnlyWhenAsked) {
    const char* box =
        R"(, {"id": "box", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]})";
    // The homer's sphere of radius 0.3 meets the box's near face at z = 4.5 after some 26 steps,
    // well within the 60 frames. Being a kinematic trigger, it is not held by the box when it is
    // not asked to remove itself.
    for (bool destroy : {false, true}) {
        gk::test::TestWorld world;
        world.open(homing(destroy ? R"(, "destroyOnCollision": true)" : "", box), gk::createBulletPhysics());
        world.frames(60);
        EXPECT_EQ(world.engine().activeScene()->findById("homer") == nullptr, destroy);
    }
}

} // namespace
