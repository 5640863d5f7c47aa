// Trigger reports, collision reports and body motion of the Bullet world.

#include "PhysicsScene.h"

#include <cmath>
#include <functional>
#include <string>

namespace gk::test {
namespace {

using K = ContactKind;

// ---- Trigger timelines: a static trigger box spanning -1..1 and a kinematic sphere inside it.

enum class Act { None, TeleportOut, TeleportIn, OutAndBack, Disable, Enable, DisableEnable, Destroy };

// One step of a script. An empty pair list means the step must report nothing at all, not that the
// result is ignored.
struct Beat {
    Act act;                       // done before the step
    std::vector<ContactKind> pair; // what the step reports for the pair
};

// The name becomes the test's suffix, so it may hold only characters that gtest accepts in names.
struct Timeline {
    const char* name;
    std::vector<Beat> beats;
};

// Changes the mover between two steps and never steps the world itself, so an act made of two
// calls is seen by the next step only as its net result. 10 m is far outside the trigger.
void perform(PhysicsScene& s, BodyId body, Act act) {
    const glm::quat none{1, 0, 0, 0};
    switch (act) {
        case Act::None: break;
        case Act::TeleportOut: s.world->setPose(body, {10, 0, 0}, none); break;
        case Act::TeleportIn: s.world->setPose(body, {0, 0, 0}, none); break;
        // The body is outside only between steps, where nothing samples it.
        case Act::OutAndBack:
            s.world->setPose(body, {10, 0, 0}, none);
            s.world->setPose(body, {0, 0, 0}, none);
            break;
        case Act::Disable: s.world->setEnabled(body, false); break;
        case Act::Enable: s.world->setEnabled(body, true); break;
        // Ends at the same pose and state as it began, yet is scripted to give a new enter:
        // disabling drops the pair at once, without waiting for a step.
        case Act::DisableEnable:
            s.world->setEnabled(body, false);
            s.world->setEnabled(body, true);
            break;
        // The id is dead after this. The script's later step acts only with None.
        case Act::Destroy: s.world->destroyBody(body); break;
    }
}

class TriggerTimeline : public ::testing::TestWithParam<Timeline> {};

TEST_P(TriggerTimeline, ReportsEachStepAsScripted) {
    PhysicsScene s;
    // The mover starts at the trigger's centre, so the first step reports an enter unless the act
    // before it moves the mover away.
    const BodyId trigger = s.box({0, 0, 0}, {2, 2, 2}, Motion::Static, true);
    const BodyId mover = s.sphere({0, 0, 0}, 0.5f, Motion::Kinematic);
    int stepNumber = 0;
    for (const Beat& beat : GetParam().beats) {
        perform(s, mover, beat.act);
        const std::vector<ContactEvent> events = s.step();
        ++stepNumber;
        // Compares the whole list for the pair, so a second report of the right kind fails as well
        // as a wrong one.
        EXPECT_EQ(kindsOf(events, trigger, mover), beat.pair) << "at step " << stepNumber;
        // The pair's reports must be all there are; a report for another pair makes the total
        // larger.
        EXPECT_EQ(events.size(), beat.pair.size()) << "stray reports at step " << stepNumber;
    }
}

// An exit is scripted only where the mover left by moving. Disabling or destroying it inside ends
// the pair silently, and enabling it again starts with an enter, not a stay.
INSTANTIATE_TEST_SUITE_P(
    BulletPhysics, TriggerTimeline,
    ::testing::Values(
        Timeline{"EnterThenOneStayEachStep",
                 {{Act::None, {K::TriggerEnter}},
                  {Act::None, {K::TriggerStay}},
                  {Act::None, {K::TriggerStay}},
                  {Act::None, {K::TriggerStay}}}},
        Timeline{"ExitAtNextStepAfterTeleportOut",
                 {{Act::None, {K::TriggerEnter}}, {Act::TeleportOut, {K::TriggerExit}}, {Act::None, {}}}},
        Timeline{"EnterAfterTeleportIn",
                 {{Act::TeleportOut, {}}, {Act::TeleportIn, {K::TriggerEnter}}, {Act::None, {K::TriggerStay}}}},
        Timeline{"RoundTripBetweenStepsStays", {{Act::None, {K::TriggerEnter}}, {Act::OutAndBack, {K::TriggerStay}}}},
        Timeline{"DisableInsideGivesNoExitAndEnableGivesEnter",
                 {{Act::None, {K::TriggerEnter}},
                  {Act::Disable, {}},
                  {Act::None, {}},
                  {Act::Enable, {K::TriggerEnter}},
                  {Act::None, {K::TriggerStay}}}},
        Timeline{"DisableAndEnableBetweenStepsGivesNewEnter",
                 {{Act::None, {K::TriggerEnter}}, {Act::DisableEnable, {K::TriggerEnter}}}},
        Timeline{"DestroyInsideGivesNoExit", {{Act::None, {K::TriggerEnter}}, {Act::Destroy, {}}, {Act::None, {}}}}),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

// ---- Which pairs report at all: at least one trigger and at least one side that moves.

struct PairCase {
    // Unlike reported, which is the expected result, the other fields set up the two overlapping
    // bodies.
    const char* name;
    Motion triggerMotion;
    Motion otherMotion;
    bool otherIsTrigger;
    bool reported;
};

class TriggerPairKinds : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairKinds, ReportsOnlyPairsWithAMovingSide) {
    const PairCase& c = GetParam();
    PhysicsScene s;
    const BodyId trigger = s.box({0, 0, 0}, {2, 2, 2}, c.triggerMotion, true);
    // Spans 0 to 1 in x, well inside the trigger. In the cases with a dynamic side, two steps of
    // gravity move it by only about 12 mm, so the overlap lasts through both checks.
    const BodyId other = s.box({0.5f, 0, 0}, {1, 1, 1}, c.otherMotion, c.otherIsTrigger);
    const std::vector<ContactEvent> first = s.step();
    const std::vector<ContactEvent> second = s.step();
    // Expects a count of exactly one, so a pair found from both of its sides and reported twice
    // would fail.
    EXPECT_EQ(countOf(first, K::TriggerEnter, trigger, other), c.reported ? 1 : 0);
    EXPECT_EQ(countOf(second, K::TriggerStay, trigger, other), c.reported ? 1 : 0);
}

// The two cases with both sides static are the only silent ones. A static trigger needs the other
// side to move, while a moving trigger also reports static bodies.
INSTANTIATE_TEST_SUITE_P(
    BulletPhysics, TriggerPairKinds,
    ::testing::Values(PairCase{"StaticTriggerStaticSolid", Motion::Static, Motion::Static, false, false},
                      PairCase{"StaticTriggerStaticTrigger", Motion::Static, Motion::Static, true, false},
                      PairCase{"StaticTriggerKinematicSolid", Motion::Static, Motion::Kinematic, false, true},
                      PairCase{"StaticTriggerDynamicSolid", Motion::Static, Motion::Dynamic, false, true},
                      PairCase{"KinematicTriggerStaticSolid", Motion::Kinematic, Motion::Static, false, true},
                      PairCase{"KinematicTriggerStaticTrigger", Motion::Kinematic, Motion::Static, true, true},
                      PairCase{"DynamicTriggerStaticSolid", Motion::Dynamic, Motion::Static, false, true},
                      PairCase{"KinematicTriggerKinematicTrigger", Motion::Kinematic, Motion::Kinematic, true, true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(BulletPhysics, ReportsExitAtTheFirstStepTheShapesNoLongerOverlap) {
    // Sphere of radius 0.5 moving out of a box spanning -1..1: it overlaps while x < 1.5.
    PhysicsScene s;
    const BodyId trigger = s.box({0, 0, 0}, {2, 2, 2}, Motion::Static, true);
    const BodyId mover = s.sphere({0, 0, 0}, 0.5f, Motion::Kinematic);
    EXPECT_EQ(kindsOf(s.step(), trigger, mover), std::vector<K>{K::TriggerEnter});
    for (int i = 1; i <= 14; ++i) {
        // Multiplies the index instead of adding 0.1 each time, so rounding errors do not pile up.
        // The last position is 1.4, still 0.1 inside the limit.
        s.world->setPose(mover, {0.1f * i, 0, 0}, {1, 0, 0, 0});
        EXPECT_EQ(kindsOf(s.step(), trigger, mover), std::vector<K>{K::TriggerStay}) << "x " << 0.1f * i;
    }
    // 5 mm past the limit of 1.5. This needs a real shape test: overlapping bounds or a contact
    // margin wider than that would still report a stay. The exact limit is skipped because
    // rounding would decide it.
    s.world->setPose(mover, {1.505f, 0, 0}, {1, 0, 0, 0});
    EXPECT_EQ(kindsOf(s.step(), trigger, mover), std::vector<K>{K::TriggerExit});
    EXPECT_TRUE(kindsOf(s.step(), trigger, mover).empty());
}

TEST(BulletPhysics, KeepsReportingStayForABodyThatFellAsleepInsideATrigger) {
    PhysicsScene s;
    s.floor();
    // Starts exactly on the floor, so it settles at once and can go to sleep inside the trigger.
    const BodyId crate = s.box({0, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    const BodyId trigger = s.box({0, 0.5f, 0}, {3, 3, 3}, Motion::Static, true);
    EXPECT_EQ(kindsOf(s.step(), trigger, crate), std::vector<K>{K::TriggerEnter});
    // Bullet puts a resting body to sleep after about two seconds; the pair must not end then.
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(kindsOf(s.step(), trigger, crate), std::vector<K>{K::TriggerStay}) << "step " << i;
    }
}

TEST(BulletPhysics, ReportsAStaticTriggerMovedOntoARestingBody) {
    PhysicsScene s;
    s.floor();
    const BodyId crate = s.box({0, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    const BodyId trigger = s.box({20, 0.5f, 0}, {3, 3, 3}, Motion::Static, true);
    // 4 s at rest put the crate to sleep before the trigger arrives. Afterwards neither side moves
    // by itself, so the enter has to come from the change of the static trigger's pose.
    for (int i = 0; i < 200; ++i) s.step();
    s.world->setPose(trigger, {0, 0.5f, 0}, {1, 0, 0, 0});
    EXPECT_EQ(kindsOf(s.step(), trigger, crate), std::vector<K>{K::TriggerEnter});
    EXPECT_EQ(kindsOf(s.step(), trigger, crate), std::vector<K>{K::TriggerStay});
}

TEST(BulletPhysics, OrdersReportsByKindThenIds) {
    PhysicsScene s;
    const BodyId t1 = s.box({0, 0, 0}, {2, 2, 2}, Motion::Static, true);
    const BodyId t2 = s.box({0, 0, 0}, {2, 2, 2}, Motion::Static, true);
    const BodyId m1 = s.sphere({0, 0, 0}, 0.5f, Motion::Kinematic);
    const BodyId m2 = s.sphere({0, 0, 0}, 0.5f, Motion::Kinematic);
    // Creates the four pairs of two triggers and two spheres. Moving m1 out then splits them into
    // two stays and two exits in one step.
    s.step();
    s.world->setPose(m1, {10, 0, 0}, {1, 0, 0, 0});
    const std::vector<ContactEvent> events = s.step();
    // Four also means that the two solid spheres, which share a place until m1 leaves, add no
    // report to this step.
    ASSERT_EQ(events.size(), 4u);
    // Stays come before exits, and within a kind the lower trigger id comes first. The triggers
    // were made before the spheres, and they are a in each pair here.
    EXPECT_TRUE(events[0].kind == K::TriggerStay && events[0].a == t1 && events[0].b == m2);
    EXPECT_TRUE(events[1].kind == K::TriggerStay && events[1].a == t2 && events[1].b == m2);
    EXPECT_TRUE(events[2].kind == K::TriggerExit && events[2].a == t1 && events[2].b == m1);
    EXPECT_TRUE(events[3].kind == K::TriggerExit && events[3].a == t2 && events[3].b == m1);
}

TEST(BulletPhysics, FindsTriggerPairsThroughTheBroadphase) {
    PhysicsScene s;
    s.floor();
    // 10,000 triggers in a grid with 3 m spacing, each 1 m wide, so there are 2 m gaps between
    // neighbours.
    for (int x = 0; x < 100; ++x) {
        for (int z = 0; z < 100; ++z) s.box({x * 3.0f, 1, z * 3.0f}, {1, 2, 1}, Motion::Static, true);
    }
    const BodyId ball = s.sphere({0, 1, 0}, 0.4f, Motion::Kinematic);
    for (int i = 0; i < 50; ++i) {
        s.world->setPose(ball, {i * 0.1f, 1, 0}, {1, 0, 0, 0});
        s.step();
        const BulletStepStats stats = lastStepStats(*s.world);
        // The cost must follow the triggers near the ball and not the 10,000 in the world, so only
        // a handful may reach the exact test.
        ASSERT_LE(stats.triggerTests, 4) << "step " << i;
        // The ball is 0.8 m wide and the gaps are 2 m, so it can never touch two triggers at once.
        ASSERT_LE(stats.triggerPairs, 1);
    }
}

// ---- Collisions

TEST(BulletPhysics, ReportsCollisionEnterOnceWhenABodyLands) {
    PhysicsScene s;
    const BodyId floor = s.floor();
    const BodyId ball = s.sphere({0, 1, 0}, 0.5f, Motion::Dynamic);
    int enters = 0;
    ContactEvent first{};
    // The ball has 0.5 m to fall, about 16 steps. The rest of the 3 s it lies on the floor, where
    // the lasting contact must not count as a new enter.
    for (int i = 0; i < 150; ++i) {
        for (const ContactEvent& e : s.step()) {
            // samePair accepts either order of the two ids; the order itself is checked after the
            // loop.
            if (e.kind != K::CollisionEnter || !samePair(e, floor, ball)) continue;
            // Keeps the first enter, whose point and normal belong to the landing.
            if (enters++ == 0) first = e;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(first.a, floor);
    EXPECT_EQ(first.b, ball);
    // The floor was made first and is a, so a normal from b to a points down, close to y = -1.
    EXPECT_LT(first.normal.y, -0.9f) << "normal must point from b (the ball) to a (the floor)";
    EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(s.position(ball).y, 0.5f, 0.02f);
}

TEST(BulletPhysics, ReportsAnotherEnterAfterABodyLeavesAndComesBack) {
    PhysicsScene s;
    const BodyId floor = s.floor();
    const BodyId ball = s.sphere({0, 0.5f, 0}, 0.5f, Motion::Dynamic);
    // Lets the first contact form and be reported before counting starts, so the one enter counted
    // below is the second landing.
    for (int i = 0; i < 20; ++i) s.step();
    s.world->setVelocity(ball, {0, 5, 0});
    int enters = 0;
    // At 5 m/s upward the ball is in the air for about 1.02 s, or 51 steps. The 150 steps cover
    // the landing and a long rest after it.
    for (int i = 0; i < 150; ++i) enters += countOf(s.step(), K::CollisionEnter, floor, ball);
    EXPECT_EQ(enters, 1);
}

TEST(BulletPhysics, ReportsNoCollisionBetweenStaticBodies) {
    PhysicsScene s;
    s.floor();
    // Its underside lies exactly on the floor, so the two do touch; it is the missing movement
    // that keeps the pair silent.
    s.box({0, 0.5f, 0}, {1, 1, 1});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(s.step().empty());
}

TEST(BulletPhysics, ReportsCollisionOfAKinematicBodyMovedIntoAStaticOne) {
    PhysicsScene s;
    const BodyId wall = s.box({3, 0, 0}, {1, 4, 4});
    const BodyId door = s.box({0, 0, 0}, {1, 2, 2}, Motion::Kinematic);
    int enters = 0;
    for (int i = 1; i <= 30; ++i) {
        // The wall's face is at x = 2.5 and the door is 0.5 deep on that side, so they meet at x =
        // 2.0, at about step 20. The remaining steps push deeper, up to x = 3, and must add no
        // second enter.
        s.world->setPose(door, {0.1f * i, 0, 0}, {1, 0, 0, 0});
        enters += countOf(s.step(), K::CollisionEnter, wall, door);
    }
    EXPECT_EQ(enters, 1);
}

TEST(BulletPhysics, GivesNoCollisionForTriggers) {
    PhysicsScene s;
    s.floor();
    // The last argument makes the ball a trigger while it still moves as a dynamic body, so
    // gravity acts on it but contacts do not.
    const BodyId ball = s.sphere({0, 1, 0}, 0.5f, Motion::Dynamic, true);
    for (int i = 0; i < 50; ++i) {
        for (const ContactEvent& e : s.step()) EXPECT_NE(e.kind, K::CollisionEnter);
    }
    // One second of free fall takes it from 1 to about -3.9, far past the limit. Resting on the
    // floor it would stay near 0.5.
    EXPECT_LT(s.position(ball).y, -1.0f) << "a dynamic trigger falls through solids";
}

// ---- Motion, poses, scale

TEST(BulletPhysics, MovesOnlyDynamicBodiesByGravity) {
    PhysicsScene s;
    const BodyId still = s.box({0, 5, 0}, {1, 1, 1}, Motion::Kinematic);
    const BodyId fixed = s.box({3, 5, 0}, {1, 1, 1}, Motion::Static);
    const BodyId falling = s.box({6, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    for (int i = 0; i < 50; ++i) s.step();
    // Compared as equal and not as near, because a body that gravity does not touch must not
    // change at all.
    EXPECT_FLOAT_EQ(s.position(still).y, 5.0f);
    EXPECT_FLOAT_EQ(s.position(fixed).y, 5.0f);
    // The formula gives a fall of 4.905 m, but updating the speed before the position in each step
    // gives 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.00 m. The tolerance has to cover that 0.1 m.
    EXPECT_NEAR(s.position(falling).y, 5.0f - 0.5f * 9.81f * 1.0f, 0.15f);
}

TEST(BulletPhysics, KinematicBodyPushesDynamicBodies) {
    PhysicsScene s;
    s.floor();
    const BodyId crate = s.box({2, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    const BodyId pusher = s.box({0, 0.5f, 0}, {1, 1, 1}, Motion::Kinematic);
    // Lets the crate settle on the floor before it is pushed.
    for (int i = 0; i < 10; ++i) s.step();
    for (int i = 1; i <= 60; ++i) {
        // 0.04 m per step is 2 m/s. The boxes touch at x = 1, at step 25, and the crate has to be
        // driven for the other 35 steps.
        s.world->setPose(pusher, {0.04f * i, 0.5f, 0}, {1, 0, 0, 0});
        s.step();
    }
    // The pusher ends exactly where its last pose put it; the crate's weight must not hold it
    // back.
    EXPECT_NEAR(s.position(pusher).x, 2.4f, 1e-4f);
    // The pusher's front face is at 2.9. A crate fully clear of it would be centred at 3.4, so the
    // limit tolerates some overlap but not being run over.
    EXPECT_GT(s.position(crate).x, 2.9f) << "the crate is pushed ahead of the kinematic box";
}

TEST(BulletPhysics, GivesAKinematicBodyTheVelocityOfItsMoves) {
    PhysicsScene s;
    const BodyId body = s.box({0, 0, 0}, {1, 1, 1}, Motion::Kinematic);
    s.step();
    // 0.1 m over one step of 0.02 s is the 5 m/s expected below. The step before this line gives
    // the move a pose to start from.
    s.world->setPose(body, {0.1f, 0, 0}, {1, 0, 0, 0});
    s.step();
    EXPECT_NEAR(s.world->velocity(body).x, 5.0f, 1e-3f);
    // No pose was set before this step, so the velocity must drop to zero and not keep its last
    // value; otherwise a stopped platform would go on pushing.
    s.step();
    EXPECT_NEAR(s.world->velocity(body).x, 0.0f, 1e-3f);
}

TEST(BulletPhysics, SwitchingToDynamicLetsABodyFall) {
    PhysicsScene s;
    const BodyId body = s.box({0, 5, 0}, {1, 1, 1}, Motion::Kinematic);
    s.step();
    s.world->setMotion(body, Motion::Dynamic);
    // Half a second of falling covers about 1.25 m, to a height near 3.75.
    for (int i = 0; i < 25; ++i) s.step();
    EXPECT_LT(s.position(body).y, 4.0f);
    s.world->setMotion(body, Motion::Kinematic);
    // Taken right after the switch. The body was falling at about 5 m/s, and not even one step of
    // that speed may remain.
    const float y = s.position(body).y;
    for (int i = 0; i < 25; ++i) s.step();
    EXPECT_FLOAT_EQ(s.position(body).y, y);
}

TEST(BulletPhysics, TeleportKeepsTheVelocityOfADynamicBody) {
    PhysicsScene s;
    const BodyId body = s.sphere({0, 5, 0}, 0.5f, Motion::Dynamic);
    s.world->setVelocity(body, {4, 0, 0});
    s.step();
    s.world->setPose(body, {-20, 5, 0}, {1, 0, 0, 0});
    // A jump of about 20 m must not be turned into speed, as a set pose is for a kinematic body.
    // The velocity is read before the next step, so the teleport itself has to leave it alone.
    EXPECT_NEAR(s.world->velocity(body).x, 4.0f, 1e-4f);
    s.step();
    // One step at 4 m/s adds 0.08 m, giving x = -19.92.
    EXPECT_NEAR(s.position(body).x, -20.0f + 4.0f * 0.02f, 1e-3f);
}

TEST(BulletPhysics, TeleportedStaticBodyIsFoundAtItsNewPlace) {
    PhysicsScene s;
    const BodyId wall = s.box({5, 0, 0}, {1, 4, 4});
    s.step();
    // The rays below are cast without a step in between, so setting a pose has to update what
    // queries see at once.
    s.world->setPose(wall, {0, 0, 8}, {1, 0, 0, 0});
    RayHit hit;
    // Runs along x through the wall's old place at x = 5. The moved wall covers z from 6 to 10, so
    // this ray has nothing left to hit.
    EXPECT_FALSE(s.world->raycast({-5, 0, 0}, {1, 0, 0}, 100, ~0u, false, hit));
    ASSERT_TRUE(s.world->raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u, false, hit));
    EXPECT_EQ(hit.body, wall);
    // The wall is centred at z = 8 and 4 m deep, so its near face is 6 m away.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST(BulletPhysics, AppliesCenterOffsetRotationAndScale) {
    PhysicsScene s;
    BodyDef def;
    def.shape.kind = ShapeKind::Box;
    def.shape.size = {1, 1, 1};
    def.shape.center = {1, 0, 0};
    def.position = {0, 0, 0};
    def.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)); // local +x to world -z
    // Scales the centre offset as well as the size: the offset becomes 2 along local +x, which the
    // rotation turns to z = -2.
    def.scale = {2, 2, 2};
    const BodyId body = s.world->createBody(def);
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0, 0, -10}, {0, 0, 1}, 100, ~0u, false, hit));
    EXPECT_EQ(hit.body, body);
    EXPECT_NEAR(hit.point.z, -3.0f, 1e-3f) << "centre at z -2, half size 1 after scaling";
    glm::vec3 p;
    glm::quat q;
    s.world->pose(body, p, q);
    EXPECT_NEAR(glm::length(p), 0.0f, 1e-5f) << "the pose is the body's origin, not the shape's";

    // The scale replaces the earlier one and is not multiplied onto it. Back at 1, the centre is
    // at z = -1 and the half size is 0.5, so the ray hits at -1.5.
    s.world->setScale(body, {1, 1, 1});
    ASSERT_TRUE(s.world->raycast({0, 0, -10}, {0, 0, 1}, 100, ~0u, false, hit));
    EXPECT_NEAR(hit.point.z, -1.5f, 1e-3f);
}

// Only the fields named for a kind matter to it; the rows fill the others with zeros or a default.
// Direction picks the capsule's axis: 0 is x, 1 is y and 2 is z.
struct ShapeCase {
    const char* name;
    ShapeKind kind;
    glm::vec3 size; // box
    float radius;   // sphere, capsule
    float height;   // capsule
    int direction;  // capsule
    glm::vec3 scale;
    glm::vec3 extent; // expected distance of the surface from the centre along x, y and z
};

class ShapeSizes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeSizes, HaveTheirScaledExtentAlongEachAxis) {
    const ShapeCase& c = GetParam();
    PhysicsScene s;
    BodyDef def;
    def.shape.kind = c.kind;
    def.shape.size = c.size;
    def.shape.radius = c.radius;
    def.shape.height = c.height;
    def.shape.direction = c.direction;
    def.scale = c.scale;
    const BodyId body = s.world->createBody(def);
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 from{0.0f};
        from[axis] = 10.0f;
        RayHit hit;
        // Starts 10 m out on the axis and points at the centre. The direction has length 10, so
        // the hit distance must be in metres and not in multiples of the direction.
        ASSERT_TRUE(s.world->raycast(from, -from, 20, ~0u, false, hit)) << "axis " << axis;
        EXPECT_EQ(hit.body, body);
        // A box face at 1.5 is hit at distance 8.5, and 10 - 8.5 gives the extent back. The 2 mm
        // tolerance is less than half of the thin box's 0.005, so padding it by a collision margin
        // would show.
        EXPECT_NEAR(10.0f - hit.distance, c.extent[axis], 2e-3f) << "axis " << axis;
    }
}

// Spheres take the largest scale factor: 0.5 * 3 = 1.5 on each axis. A capsule's height includes
// its caps and scales along its own axis, while its radius takes the larger of the other two
// factors: CapsuleX is 3 * 1 / 2 = 1.5 long and 0.5 * 2 = 1 thick. A height below twice the
// radius, as 0.5 against 1, leaves a sphere.
INSTANTIATE_TEST_SUITE_P(
    BulletPhysics, ShapeSizes,
    ::testing::Values(
        ShapeCase{"Box", ShapeKind::Box, {1, 2, 3}, 0, 0, 1, {2, 1, 1}, {1, 1, 1.5f}},
        ShapeCase{"ThinBox", ShapeKind::Box, {2, 0.01f, 2}, 0, 0, 1, {1, 1, 1}, {1, 0.005f, 1}},
        ShapeCase{"Sphere", ShapeKind::Sphere, {}, 0.5f, 0, 1, {1, 3, 1}, {1.5f, 1.5f, 1.5f}},
        ShapeCase{"CapsuleY", ShapeKind::Capsule, {}, 0.5f, 2, 1, {1, 2, 1}, {0.5f, 2, 0.5f}},
        ShapeCase{"CapsuleX", ShapeKind::Capsule, {}, 0.5f, 3, 0, {1, 1, 2}, {1.5f, 1, 1}},
        ShapeCase{"CapsuleZ", ShapeKind::Capsule, {}, 0.25f, 3, 2, {1, 1, 1}, {0.25f, 0.25f, 1.5f}},
        ShapeCase{"ShortCapsuleIsASphere", ShapeKind::Capsule, {}, 0.5f, 0.5f, 1, {1, 1, 1}, {0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(BulletPhysics, ScalingATriggerOverABodyReportsEnter) {
    PhysicsScene s;
    const BodyId trigger = s.box({0, 0, 0}, {1, 1, 1}, Motion::Static, true);
    const BodyId ball = s.sphere({2, 0, 0}, 0.25f, Motion::Kinematic);
    EXPECT_TRUE(kindsOf(s.step(), trigger, ball).empty());
    // Widens the box from half size 0.5 to 2.5, past the ball's near side at 1.75. Neither body
    // was moved, so the new scale alone must make the pair be found.
    s.world->setScale(trigger, {5, 1, 1});
    EXPECT_EQ(kindsOf(s.step(), trigger, ball), std::vector<K>{K::TriggerEnter});
}

TEST(BulletPhysics, StaticMeshStopsFallingBodies) {
    PhysicsScene s;
    const BodyId ground = s.meshSquare();
    const BodyId ball = s.sphere({0, 2, 0}, 0.5f, Motion::Dynamic);
    int enters = 0;
    // Enters are counted per pair of bodies, so a landing where mesh triangles meet must still
    // give one.
    for (int i = 0; i < 100; ++i) enters += countOf(s.step(), K::CollisionEnter, ground, ball);
    EXPECT_EQ(enters, 1);
    EXPECT_NEAR(s.position(ball).y, 0.5f, 0.03f);
}

TEST(BulletPhysics, DropsBrokenMeshTrianglesWithOneWarning) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be removed before the vector
    // goes out of scope. That happens ahead of the assertions, which can leave the test early.
    setBulletWarningSink([&](std::string_view w) { warnings.emplace_back(w); });
    PhysicsScene s;
    // The first two triples are the sound ones. Then 0, 9, 1 names a vertex that does not exist,
    // and the lone 2 at the end is a triangle cut short.
    const BodyId ground = s.meshSquare({0, 2, 1, 0, 3, 2, 0, 9, 1, 2}); // one index out of range, one partial
    setBulletWarningSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    // The bad index and the cut-off triangle are counted together in one message.
    EXPECT_NE(warnings[0].find("2 broken triangle"), std::string::npos) << warnings[0];
    RayHit hit;
    // The rest of the mesh must still work: a ray straight down has to hit one of the two good
    // triangles.
    ASSERT_TRUE(s.world->raycast({1, 5, 1}, {0, -1, 0}, 10, ~0u, false, hit));
    EXPECT_EQ(hit.body, ground);
}

TEST(BulletPhysics, IgnoresValuesThatAreNotNumbersWithOneWarning) {
    std::vector<std::string> warnings;
    setBulletWarningSink([&](std::string_view w) { warnings.emplace_back(w); });
    PhysicsScene s;
    const BodyId body = s.box({1, 2, 3}, {1, 1, 1}, Motion::Dynamic);
    const float nan = std::nanf("");
    // Three setters each get one bad component in a different place. The whole call must be
    // dropped, not just that component, and the three share one warning.
    s.world->setPose(body, {nan, 0, 0}, {1, 0, 0, 0});
    s.world->setVelocity(body, {0, nan, 0});
    s.world->addForce(body, {0, 0, nan});
    setBulletWarningSink(nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(s.position(body), glm::vec3(1, 2, 3));
    s.step();
    // A value that slipped into the velocity or the force would spread to the position in this
    // step. x is then checked to be exactly 1, since gravity acts only on y.
    EXPECT_TRUE(std::isfinite(s.position(body).y));
    EXPECT_EQ(s.position(body).x, 1.0f);
}

TEST(BulletPhysics, IgnoresCallsWithDeadIds) {
    PhysicsScene s;
    const BodyId body = s.box({0, 0, 0}, {1, 1, 1}, Motion::Dynamic);
    s.world->destroyBody(body);
    // Destroying an id a second time must change nothing.
    s.world->destroyBody(body);
    s.world->setPose(body, {1, 1, 1}, {1, 0, 0, 0});
    s.world->setVelocity(body, {1, 0, 0});
    s.world->setEnabled(body, true);
    EXPECT_EQ(s.world->velocity(body), glm::vec3(0.0f));
    // A dead id moves nothing, so the mover reports no collision flags for it.
    EXPECT_EQ(s.world->moveCharacter(body, {1, 0, 0}), CollidedNone);
    EXPECT_FALSE(s.world->isGrounded(kNoBody));
    EXPECT_TRUE(s.step().empty());
    // A reused id would let a stale handle act on a new body, and every ignored call above would
    // then hit the wrong target.
    EXPECT_NE(s.world->createBody(BodyDef{}), body) << "ids are never reused";
}

} // namespace
} // namespace gk::test

namespace gk::test {
namespace {

// Layer masks: a body kept to its own layer (meets = only that layer) pairs with nothing else.
struct MeetCase {
    const char* name;
    int layerA;
    std::uint32_t meetsA;
    int layerB;
    std::uint32_t meetsB;
    bool meet;
};

class LayerMasks : public ::testing::TestWithParam<MeetCase> {};

TEST_P(LayerMasks, PairOnlyWhenEachMeetsTheOthersLayer) {
    const MeetCase& c = GetParam();
    PhysicsScene s;
    // A static trigger and a moving trigger: the static-trigger world's path.
    const BodyId door = s.box({0, 0, 0}, {2, 2, 2}, Motion::Static, true, c.layerA, c.meetsA);
    const BodyId probe = s.box({0.5f, 0, 0}, {1, 1, 1}, Motion::Kinematic, true, c.layerB, c.meetsB);
    // Two moving triggers: the dynamics world's pair cache.
    const BodyId a = s.box({10, 0, 0}, {2, 2, 2}, Motion::Kinematic, true, c.layerA, c.meetsA);
    const BodyId b = s.box({10.5f, 0, 0}, {1, 1, 1}, Motion::Kinematic, true, c.layerB, c.meetsB);
    // The two pairs are 10 m apart and do not touch each other, so one step tests both paths with
    // the same masks.
    const std::vector<ContactEvent> events = s.step();
    EXPECT_EQ(countOf(events, ContactKind::TriggerEnter, door, probe), c.meet ? 1 : 0);
    EXPECT_EQ(countOf(events, ContactKind::TriggerEnter, a, b), c.meet ? 1 : 0);
}

// In OneSideRefuses A accepts all layers, but B's mask holds only bit 8 and A is on layer 0, so
// they do not meet. TheOtherSideRefuses swaps the two sides, which catches a check made in one
// direction only.
INSTANTIATE_TEST_SUITE_P(BulletPhysics, LayerMasks,
                         ::testing::Values(MeetCase{"DefaultsMeetEverything", 0, ~0u, 8, ~0u, true},
                                           MeetCase{"BothKeptToTheirLayer", 8, 1u << 8, 8, 1u << 8, true},
                                           MeetCase{"OneSideRefuses", 0, ~0u, 8, 1u << 8, false},
                                           MeetCase{"TheOtherSideRefuses", 8, 1u << 8, 0, ~0u, false},
                                           MeetCase{"NeitherInTheOthersMask", 3, 1u << 3, 4, 1u << 4, false}),
                         [](const ::testing::TestParamInfo<MeetCase>& info) { return std::string(info.param.name); });

TEST(BulletPhysics, ADynamicBodyFallsThroughAFloorItDoesNotMeet) {
    PhysicsScene s;
    s.floor();
    // On layer 9 and meeting only layer 9, so the floor is not in its mask.
    const BodyId ghost = s.box({0, 1, 0}, {1, 1, 1}, Motion::Dynamic, false, 9, 1u << 9);
    const BodyId solid = s.box({5, 1, 0}, {1, 1, 1}, Motion::Dynamic, false, 0, ~0u);
    for (int i = 0; i < 100; ++i) s.step();
    // Two seconds of free fall are nearly 20 m, so the ghost ends far below the limit unless the
    // floor held it.
    EXPECT_LT(s.position(ghost).y, -2.0f);
    EXPECT_NEAR(s.position(solid).y, 0.5f, 0.05f);
}

TEST(BulletPhysics, ACharacterWalksThroughAWallItDoesNotMeet) {
    PhysicsScene s;
    s.floor();
    // Covers z from 1.9 to 2.1, right across the walker's path. Here the wall refuses the walker,
    // whose def keeps its default layers.
    s.box({0, 1, 2}, {4, 2, 0.2f}, Motion::Static, false, 9, 1u << 9);
    CharacterDef def;
    // The standing height on a floor at y = 0: half the capsule's height, 0.9, plus the 0.02 skin.
    def.position = {0, 0.92f, 0};
    const BodyId walker = s.world->createCharacter(def);
    // No step runs in this loop, so the mover's own sweeps have to respect the masks. The 60 moves
    // add up to 6 m; a wall that counted would stop the centre near 1.48.
    for (int i = 0; i < 60; ++i) s.world->moveCharacter(walker, {0, 0, 0.1f});
    EXPECT_GT(s.position(walker).z, 4.0f);
}

} // namespace
} // namespace gk::test
