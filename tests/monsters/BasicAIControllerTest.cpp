/*
 * Checks the damage and death rules a character takes from its base, then how a guard finds,
 * follows and attacks an enemy and walks its patrol. The tests compose a JSON scene from a guard,
 * a player and optional posts, step frames, and read back the state, the animation parameters and
 * the player's hit points. Frames drive the scanning and moving, while the tests call Attack,
 * ResumeFromDamage and CharacterDead themselves. The two helper components must be registered
 * before a scene names them, and the list of touched posts is shared by all worlds.
 */
#include "engine/Log.h"
#include "engine/Math.h"
#include "monsters/BasicAIController.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk {

// A character that keeps every reaction of the base, for the base's own rules; on the player it
// also stands in as a receiver of "ReceiveDamage".
struct PlainCharacter : Character {
    void start() override {
        Character::start();
        // Looked up on the same object after the base has started. An object without an
        // AnimationController leaves the reference empty, a case that has its own test below.
        anim = object().getRef<AnimationController>();
    }
    static void describe(Fields<PlainCharacter>& f) { describeCharacter(f); }
};
// The initialiser does the registering, before any test loads a scene that names the type; the
// bool itself is not read.
[[maybe_unused]] static const bool plainRegistered = Registry::get().add<PlainCharacter>("PlainCharacter");

// Writes down the name of each post the guard starts touching.
struct TouchLog : Component {
    // Static, so every post in every world adds to the same list. A test that counts touches must
    // clear it first.
    static inline std::vector<std::string> touched;
    // Runs when a contact begins, not while it lasts, so a guard that stays against a post adds
    // one entry only.
    void onCollisionEnter(Collision&) override { touched.push_back(object().name); }
    static void describe(Fields<TouchLog>&) {}
};
[[maybe_unused]] static const bool touchRegistered = Registry::get().add<TouchLog>("TouchLog");

} // namespace gk

namespace {

using gk::vec3;
using States = gk::Character::CharacterStates;

// isDamaged is the one trigger and is checked with isTriggerSet; the others give no kind and are
// read with getBool.
const std::string kController = R"({"type": "AnimationController", "parameters": [
  {"name": "isRunning"}, {"name": "isWalking"}, {"name": "isAttacking"}, {"name": "isDead"},
  {"name": "isDamaged", "kind": "trigger"}], "layers": [{"states": [{"name": "Idle"}]}]})";

// Nine significant digits let a float be read back as the same value, which the tests at exact
// distances depend on.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}
std::string at(vec3 p) { return "[" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + "]"; }

// --- Character: damage, resume and death -------------------------------------------------------

struct CharacterDamage : testing::Test {
    gk::test::TestWorld world;
    gk::PlainCharacter* c = nullptr;
    gk::AnimationController* anim = nullptr;
    void SetUp() override {
        world.open(R"([{"id": "c", "name": "Ghoul", "components": [{"type": "PlainCharacter"}, )" + kController +
                   "]}]");
        // One frame must pass first so that start has run and the live values and anim are filled
        // in.
        world.frames(1);
        c = &world.component<gk::PlainCharacter>("c");
        anim = &world.component<gk::AnimationController>("c");
    }
    // sendMessage returns the number of receivers, so the check also shows that exactly one
    // component took the damage.
    void hit(float damage) { EXPECT_EQ(world.object("c").sendMessage("ReceiveDamage", damage), 1); }
};

TEST_F(CharacterDamage, SetUpTakesTheLiveValuesFromTheStats) {
    ASSERT_TRUE(c->stats);
    // The scene sets no stats, so these are the defaults that the later sums start from: 27 hit
    // points less a hit of 10 leave 17, less 5 leave 22.
    EXPECT_EQ(c->HitPoints, 27);
    EXPECT_FLOAT_EQ(c->Damage, 15.75f);
    EXPECT_EQ(c->MovementSpeed, 3);
    EXPECT_EQ(c->stats->DetectionRadius(), 20);
    EXPECT_EQ(c->stats->AttackRange(), 7);
    EXPECT_EQ(c->stats->DamageAngle(), 90);
}

TEST_F(CharacterDamage, AHitStunsAndFiresIsDamagedUntilResumed) {
    // No frame runs between the hit and the checks, so all of this is what the message itself has
    // done. ResumeFromDamage likewise takes effect at once.
    hit(10);
    EXPECT_EQ(c->HitPoints, 17);
    EXPECT_TRUE(c->IsStunned);
    EXPECT_EQ(c->CURRENT_STATE, States::STATE_DAME);
    EXPECT_TRUE(anim->isTriggerSet("isDamaged"));
    EXPECT_FALSE(anim->getBool("isDead"));
    c->ResumeFromDamage();
    EXPECT_EQ(c->CURRENT_STATE, States::STATE_IDLE);
    EXPECT_FALSE(c->IsStunned);
}

TEST_F(CharacterDamage, DamageEqualToTheHitPointsKillsAndASecondHitKillsAgain) {
    hit(27);
    EXPECT_EQ(c->HitPoints, 0);
    EXPECT_EQ(c->CURRENT_STATE, States::STATE_DEAD);
    EXPECT_TRUE(anim->getBool("isDead"));
    // Cleared by hand so that the later check can pass only if the second hit sets it again.
    anim->setBool("isDead", false);
    hit(3);
    EXPECT_EQ(c->HitPoints, 0) << "never below 0";
    EXPECT_TRUE(anim->getBool("isDead")) << "set again";
    // The object is looked for after the next frame and must be gone by then. c and anim point at
    // its components, so they should not be used past this point.
    c->CharacterDead();
    world.frames(1);
    EXPECT_EQ(world.engine().activeScene()->findById("c"), nullptr);
}

TEST(CharacterWithoutAnimation, StillTakesDamage) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "c", "components": [{"type": "PlainCharacter"}]}])");
    world.frames(1);
    auto& c = world.component<gk::PlainCharacter>("c");
    world.object("c").sendMessage("ReceiveDamage", 5.0f);
    EXPECT_EQ(c.HitPoints, 22);
    EXPECT_EQ(c.CURRENT_STATE, States::STATE_DAME);
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Error), 0);
}

// --- BasicAIController --------------------------------------------------------------------------

// A guard at the origin facing +z on a kinematic body, and the player (a mover tagged "Player"
// that takes damage) where the test puts it.
std::string guardScene(vec3 player, const std::string& guardFields = "", const std::string& extra = "") {
    // guardFields follows enemyTags inside the controller and extra follows the player, so a
    // non-empty value for either must begin with a comma. The player's raised stats give it 1000
    // hit points, so a hit of 15.75 shows without killing it.
    return R"([{"id": "guard", "name": "Guard", "position": [0, 1, 0], "components": [
      {"type": "BasicAIController", "enemyTags": ["Player"])" +
           guardFields + R"(},
      {"type": "AudioSource", "clip": "growl"}, {"type": "RigidBody", "isKinematic": true},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, )" +
           kController + R"(]},
     {"id": "player", "name": "Player", "tag": "Player", "position": )" +
           at(player) + R"(, "components": [
      {"type": "CharacterController"}, {"type": "PlainCharacter", "m_Strength": 10, "m_Intelligence": 10, "m_Faith": 10}]})" +
           extra + "]";
}

struct Guard : testing::Test {
    gk::test::TestWorld world;
    gk::BasicAIController* g = nullptr;
    gk::AnimationController* anim = nullptr;
    // Runs no frame, so the components have not yet acted when it returns; tests step the world
    // before they check any behaviour. g and anim belong to the scene opened here.
    void open(const std::string& scene) {
        world.open(scene, gk::createBulletPhysics());
        g = &world.component<gk::BasicAIController>("guard");
        anim = &world.component<gk::AnimationController>("guard");
    }
    vec3 guardAt() { return world.object("guard").transform().position(); }
    float playerHitPoints() { return world.component<gk::PlainCharacter>("player").HitPoints; }
};

TEST_F(Guard, AtExactlyTheAttackRangeItAttacksAndJustBeyondItFollows) {
    open(guardScene({0, 1, 7}));
    world.frames(2);
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_ATTACK);
    EXPECT_TRUE(anim->getBool("isAttacking"));
    EXPECT_FALSE(anim->getBool("isRunning"));
    EXPECT_EQ(guardAt(), vec3(0, 1, 0)) << "no step at 7 m";
    EXPECT_TRUE(world.engine().log().contains("Attacking..."));

    world.object("player").transform().setPosition({0, 1, 7.5f});
    // Put back to following by hand, as ending the attack would pass through idle first. One step
    // of 4/60 m leaves about 7.43 m to go, still beyond the range of 7, so the state must hold.
    g->CURRENT_STATE = States::STATE_FOLLOW;
    world.frames(1);
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_FOLLOW);
    EXPECT_TRUE(anim->getBool("isRunning"));
    EXPECT_NEAR(guardAt().z, 4.0f / 60.0f, 1e-4f) << "4 m/s along the facing";
}

TEST_F(Guard, AttackThenIdleThenTheNextScanFollowsAgain) {
    open(guardScene({0, 1, 5}));
    world.frames(2);
    ASSERT_EQ(g->CURRENT_STATE, States::STATE_ATTACK);
    g->Attack();
    // Exactly one hit of 15.75 must arrive, leaving 984.25; a player counted twice would lose
    // 31.5.
    EXPECT_FLOAT_EQ(playerHitPoints(), 1000 - 15.75f) << "one capsule, one message";
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_IDLE);
    world.frames(1);
    // At 5 m the player is already within attack range, yet the frame after idle goes to following
    // first and not straight to attacking.
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_FOLLOW);
}

TEST_F(Guard, AttackWhileFollowingOnlyClearsIsAttacking) {
    open(guardScene({0, 1, 15}));
    world.frames(2);
    ASSERT_EQ(g->CURRENT_STATE, States::STATE_FOLLOW);
    // Set by hand so that the clearing can be seen. At 15 m the player has been found but is out
    // of reach, so the call must cost it nothing.
    anim->setBool("isAttacking", true);
    g->Attack();
    EXPECT_FALSE(anim->getBool("isAttacking"));
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_IDLE);
    EXPECT_EQ(playerHitPoints(), 1000);
}

TEST_F(Guard, CannotAttackStopsAndKeepsTurningWithItsParametersAsTheyWere) {
    open(guardScene({3, 1, 12}, R"(, "canAttack": false)"));
    // The player is about 12.4 m away, so the guard has some 5.4 m to cover before it is within 7.
    // At 4 m/s that takes about 81 frames, and the rest show that it stays put.
    world.frames(120); // runs up until within 7 m
    vec3 stopped = guardAt();
    EXPECT_LE(glm::distance(stopped, world.object("player").transform().position()), 7.0f);
    EXPECT_TRUE(anim->getBool("isRunning")) << "left as it was";
    vec3 facing = world.object("guard").transform().forward();
    // 5 m to the side is still within range, so the guard has no reason to walk, but it has to
    // turn well away from its present facing.
    world.object("player").transform().setPosition(stopped + vec3(-5, 0, 0));
    world.frames(3);
    EXPECT_EQ(guardAt(), stopped);
    EXPECT_GT(gk::angleBetween(facing, world.object("guard").transform().forward()), 1.0f);
    EXPECT_NE(g->CURRENT_STATE, States::STATE_ATTACK);
}

TEST_F(Guard, LosingEveryEnemyReturnsToIdle) {
    open(guardScene({0, 1, 15}));
    world.frames(2);
    ASSERT_TRUE(g->Target);
    // At 60 m the player is far outside the detection radius, so the scan finds nobody and the
    // guard must drop the target it already held.
    world.object("player").transform().setPosition({0, 1, 60});
    world.frames(2);
    EXPECT_FALSE(g->Target);
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_IDLE);
    EXPECT_FALSE(anim->getBool("isRunning"));
}

struct Cone {
    float degrees; // the player's angle off the guard's facing
    bool hit;
};
class GuardCone : public testing::TestWithParam<Cone> {};

// The cone is half of m_DamageAngle (90): 45 degrees off the facing hits, 50 does not.
TEST_P(GuardCone, HitsOnlyWithinHalfTheDamageAngle) {
    gk::test::TestWorld world;
    float a = glm::radians(GetParam().degrees);
    // Every case stands 5 m away, inside the attack range of 7, so only the angle decides whether
    // the blow lands.
    vec3 player(5 * std::sin(a), 1, 5 * std::cos(a));
    // guardScene has already written an enemyTags key, so the controller carries it twice; the
    // test depends on the later, empty list being the one used.
    world.open(guardScene(player, R"(, "enemyTags": [])"), gk::createBulletPhysics());
    world.frames(2); // no enemy tags: the guard neither turns nor moves
    auto& g = world.component<gk::BasicAIController>("guard");
    // With no tags the scan finds nobody, so the target and the attack state that Attack needs are
    // set by hand.
    g.Target = world.object("player").ref();
    g.CURRENT_STATE = States::STATE_ATTACK;
    g.Attack();
    float left = world.component<gk::PlainCharacter>("player").HitPoints;
    EXPECT_EQ(left < 1000, GetParam().hit) << left;
}
// 45 itself is inside the cone, and 50 is tried on both sides because the angle must count the
// same to the left and to the right.
INSTANTIATE_TEST_SUITE_P(BasicAIController, GuardCone,
                         testing::Values(Cone{0, true}, Cone{44.9f, true}, Cone{45, true}, Cone{50, false},
                                         Cone{-50, false}));

// --- patrolling -----------------------------------------------------------------------------------

// Posts at the corners of a square of 8 m, on the guard's way round it.
std::string posts(const std::vector<std::pair<std::string, vec3>>& list) {
    // Ids are numbered p0, p1 and so on, and stay unique even where names repeat; patrolPoints
    // refers to the ids. The text begins with a comma, ready to be passed as extra, and is empty
    // for an empty list.
    std::string out;
    for (size_t i = 0; i < list.size(); ++i)
        out += R"(, {"id": "p)" + std::to_string(i) + R"(", "name": ")" + list[i].first +
               R"(", "tag": "PatrolPoint", "position": )" + at(list[i].second) +
               R"(, "components": [{"type": "BoxCollider", "size": [0.5, 2, 0.5]}, {"type": "TouchLog"}]})";
    return out;
}
// D lies 0.01 m from where the guard starts, so the guard begins in contact with a post that is
// not its first target.
const std::vector<std::pair<std::string, vec3>> kSquare = {
    {"A", {0, 1, 8}}, {"B", {8, 1, 8}}, {"C", {8, 1, 0}}, {"D", {0, 1, 0.01f}}};
// Names four ids, so the scene must also hold a list of at least four posts.
const char* kPatrol = R"(, "isPatrolling": true, "patrolPoints": ["p0", "p1", "p2", "p3"])";

// The points the guard makes its target, in order, over `seconds`.
std::vector<int> targetsOver(gk::test::TestWorld& world, gk::BasicAIController& g, float seconds) {
    // Starts from the target before the first frame and adds an entry only when the index changes,
    // so picking the same point twice in a row does not show here.
    std::vector<int> order{g.patrolCount};
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        world.frames(1);
        if (g.patrolCount != order.back()) order.push_back(g.patrolCount);
    }
    return order;
}

TEST_F(Guard, PatrolsThePointsInOrderAndStartsOverAfterTheLast) {
    // The player stands 80 m off, out of detection, so nothing interrupts the round. The five legs
    // needed add up to about 45 m, some 11 seconds at 4 m/s, which fits within the 16.
    open(guardScene({0, 1, 80}, kPatrol,
                    posts({{"A", {0, 1, 8}}, {"B", {8, 1, 8}}, {"C", {8, 1, 0}}, {"D", {0, 1, -4}}})));
    std::vector<int> order = targetsOver(world, *g, 16);
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_TRUE(anim->getBool("isWalking"));
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_PATROL);
}

TEST_F(Guard, RandomPatrolPicksAnyPointButTheOneJustReached) {
    gk::Random::seed(7);
    open(guardScene({0, 1, 80}, R"(, "isPatrolling": true, "patrolInOrder": false, "patrolPoints": ["p0", "p1", "p2"])",
                    posts({{"A", {0, 1, 30}}, {"B", {30, 1, 30}}, {"C", {30, 1, 0}}})));
    world.frames(1);
    int counts[3] = {0, 0, 0};
    int repeats = 0;
    for (int i = 0; i < 300; ++i) {
        int before = g->patrolCount;
        // Set by hand in place of a contact. The nearest posts are 30 m away and 300 frames cover
        // at most 20 m, so no real touch can add a pick, and each frame must use up the flag.
        g->pointReached = true;
        world.frames(1);
        ASSERT_FALSE(g->pointReached);
        ASSERT_GE(g->patrolCount, 0);
        ASSERT_LT(g->patrolCount, 3);
        ++counts[g->patrolCount];
        repeats += g->patrolCount == before;
    }
    // Each pick is between the two points other than the last, which evens out at about 100 each
    // in 300; 60 leaves wide room for chance.
    for (int c : counts) EXPECT_GT(c, 60) << "uniform over the three";
    EXPECT_EQ(repeats, 0) << "the point just reached is still touched: picked again, it never counts";
}

TEST(BasicAIController, RandomPatrolKeepsWalkingBetweenTwoPosts) {
    for (std::uint64_t seed : {1u, 2u, 3u, 7u}) {
        gk::Random::seed(seed);
        gk::test::TestWorld world;
        world.open(
            guardScene({0, 1, 80}, R"(, "isPatrolling": true, "patrolInOrder": false, "patrolPoints": ["p0", "p1"])",
                       posts({{"A", {0, 1, 6}}, {"B", {0, 1, -6}}})),
            gk::createBulletPhysics());
        // The list still holds the touches of the previous seed's world. In 20 seconds the guard
        // can walk 80 m: 6 m to the first post, then 12 m for each further one, or about seven
        // touches.
        gk::TouchLog::touched.clear();
        world.frames(60 * 20);
        // 12 m between the posts at 4 m/s: a guard that moves on touches one every few seconds.
        EXPECT_GE(gk::TouchLog::touched.size(), 5u) << "seed " << seed;
    }
}

TEST_F(Guard, APointPickedAgainCountsOnlyAtTheNextContact) {
    // One point in random order: every pick is the point just reached.
    open(guardScene({0, 1, 80}, R"(, "isPatrolling": true, "patrolInOrder": false, "patrolPoints": ["p0"])",
                    posts({{"A", {0, 1, 4}}})));
    gk::TouchLog::touched.clear();
    world.frames(120);
    EXPECT_EQ(gk::TouchLog::touched.size(), 1u) << "the guard circles the post it still touches";
    // Moving the guard 8 m from the post breaks the contact. The 180 frames allow 12 m of walking,
    // enough to come back and start a new one.
    world.object("guard").transform().setPosition({0, 1, -4});
    world.frames(180);
    EXPECT_EQ(gk::TouchLog::touched.size(), 2u) << "walked back: a new contact";
}

TEST_F(Guard, TwoPointsOfOneNameBothCountAsTheCurrentOne) {
    // The target is the far "Post"; the guard starts against the near one of the same name.
    open(guardScene({0, 1, 80}, R"(, "isPatrolling": true, "patrolPoints": ["p0", "p1"])",
                    posts({{"Post", {0, 1, 30}}, {"Other", {-20, 1, 0}}, {"Post", {0, 1, 0.5f}}})));
    world.frames(5);
    EXPECT_EQ(g->patrolCount, 1) << "touching the near post reached the far one's name";
}

TEST_F(Guard, DamageWhilePatrollingLastsOneFrame) {
    open(guardScene({0, 1, 80}, kPatrol, posts(kSquare)));
    world.frames(10);
    world.object("guard").sendMessage("ReceiveDamage", 5.0f);
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_DAME);
    EXPECT_EQ(g->HitPoints, 22);
    vec3 before = guardAt();
    world.frames(1);
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_PATROL);
    // A full step is 4/60, about 0.067 m, so passing 0.05 shows that the frame which ends the stun
    // also walks.
    EXPECT_GT(glm::distance(before, guardAt()), 0.05f) << "walked on";
}

TEST_F(Guard, APatrollingGuardChasesWhatItFindsAndSoundsTheAlertOnce) {
    open(guardScene({0, 1, 15}, kPatrol, posts(kSquare)));
    auto& source = world.component<gk::AudioSource>("guard");
    world.frames(2);
    EXPECT_TRUE(g->played);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(anim->getBool("isRunning"));
    EXPECT_FALSE(anim->getBool("isWalking"));
    // The guard needs about 8 m to come within 7 m of the player, which is 120 frames at 4 m/s;
    // 150 leave time for the attack to begin.
    world.frames(150);
    EXPECT_LE(glm::distance(guardAt(), world.object("player").transform().position()), 7.05f);
    EXPECT_TRUE(anim->getBool("isAttacking"));
    g->Attack();
    EXPECT_LT(playerHitPoints(), 1000) << "patrolling counts for the attack";
    // A guard without a patrol goes to idle after Attack; one that patrols goes straight back to
    // its round.
    EXPECT_EQ(g->CURRENT_STATE, States::STATE_PATROL);
}

} // namespace
