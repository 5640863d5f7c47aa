// The character mover: sliding, steps, slopes, ground, ledges, thin walls and trigger reports.

#include "PhysicsScene.h"

#include <cmath>

namespace gk::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
// The gap expected between the capsule and whatever it rests on or is stopped by. A wall face at x
// = 2 therefore stops the centre at 2 - 0.4 - 0.02 = 1.58.
constexpr float kSkin = 0.02f;
// Height of the default capsule's centre when it stands on ground at y = 0.
constexpr float kStandY = 0.9f + kSkin;

// A player's walking loop: horizontal speed, gravity while airborne, a small push down while
// grounded, frames at 60 fps and physics steps at 50 Hz.
struct Walker : PhysicsScene {
    BodyId character = kNoBody;
    // Vertical speed carried from frame to frame; it builds up only while the character is
    // airborne.
    float fallSpeed = 0;
    // Frame time not yet spent on physics steps; below kStep after each frame.
    float clock = 0;
    // Union of the collision flags of all frames, so a contact in one single frame still shows at
    // the end of a walk.
    unsigned flagsSeen = 0;
    // Latches once a frame ends in the air. It is sampled after the move, so the state at spawn
    // does not count.
    bool leftGround = false;
    // Highest centre after any frame. The start value is low enough for the first frame to replace
    // it.
    float highest = -1e9f;
    // Passed to each step in turn. Tests that count reports over a whole walk need the step to
    // append to it.
    std::vector<ContactEvent> events;

    // The position argument overrides the one in the def. One character is tracked at a time: a
    // second call replaces the id but leaves the clock, fall speed and other records as they were.
    BodyId spawn(glm::vec3 position, CharacterDef def = {}) {
        def.position = position;
        character = world->createCharacter(def);
        return character;
    }

    void frame(glm::vec3 velocity) {
        // Uses the ground state left by the previous move. On the ground the speed is pinned to -1
        // m/s, about 17 mm down per frame, so a later fall starts from that and not from a speed
        // gathered while standing.
        fallSpeed = world->isGrounded(character) ? -1.0f : fallSpeed - 9.81f * kFrame;
        // moveCharacter takes a displacement for this frame, not a speed.
        const glm::vec3 motion{velocity.x * kFrame, (velocity.y + fallSpeed) * kFrame, velocity.z * kFrame};
        flagsSeen |= world->moveCharacter(character, motion);
        leftGround = leftGround || !world->isGrounded(character);
        highest = std::max(highest, position(character).y);
        // Steps run after the move, so they report contacts at the new position. The remainder
        // stays on the clock, which keeps the average at 50 steps per 60 frames.
        for (clock += kFrame; clock >= kStep; clock -= kStep) world->step(kStep, events);
    }

    void walk(glm::vec3 velocity, float seconds) {
        // Rounds because the float quotient may land just under a whole number; truncating 119.99
        // would lose a frame of a two second walk.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) frame(velocity);
    }

    glm::vec3 at() const { return position(character); }
};

// A static ramp rising along +x from x = 2 at `degrees`, 8 m long, 10 m wide, as a mesh.
BodyId ramp(PhysicsScene& s, float degrees) {
    // Rise over the 8 m run: at 30° the top edge is at y = 4.62.
    const float top = 8.0f * std::tan(glm::radians(degrees));
    return s.mesh({{2, 0, -5}, {10, top, -5}, {10, top, 5}, {2, 0, 5}}, {0, 1, 2, 0, 2, 3});
}

TEST(BulletCharacter, SlidesAlongAWallItWalksInto) {
    Walker w;
    w.floor();
    w.box({2.1f, 1.5f, 0}, {0.2f, 3, 40}); // face at x = 2
    w.spawn({0, kStandY, 0});
    w.walk({2, 0, 2}, 2.0f);
    const glm::vec3 p = w.at();
    EXPECT_NEAR(p.x, 2.0f - 0.4f - kSkin, 0.01f);
    // 2 m/s for 2 s is 4 m along z; the limit leaves 0.2 m for losses at the wall.
    EXPECT_GT(p.z, 3.8f) << "the part of the motion along the wall is kept";
    EXPECT_NEAR(p.y, kStandY, 0.01f);
    EXPECT_TRUE(w.flagsSeen & CollidedSides);
}

struct StepCase {
    float height;
    bool climbs;
};

class CharacterSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterSteps, ClimbsOnlyStepsUpToTheStepOffset) {
    const StepCase c = GetParam();
    Walker w;
    w.floor();
    // Centring the box at half its height puts its bottom on the floor and its top at exactly
    // c.height.
    w.box({6, c.height * 0.5f, 0}, {8, c.height, 10}); // front face at x = 2
    w.spawn({0, kStandY, 0});                          // default step offset 0.35
    w.walk({2, 0, 0}, 2.0f);
    const glm::vec3 p = w.at();
    if (c.climbs) {
        EXPECT_NEAR(p.y, c.height + kStandY, 0.01f);
        // An unhindered walk ends at x = 4, well past the front face. A blocked one stops near
        // 1.58, under the 1.61 allowed below.
        EXPECT_GT(p.x, 3.5f);
    } else {
        EXPECT_NEAR(p.y, kStandY, 0.01f);
        EXPECT_LT(p.x, 2.0f - 0.4f + 0.01f);
    }
    EXPECT_TRUE(w.world->isGrounded(w.character));
}

// The heights bracket the default step offset of 0.35: 0.3 must be climbed and 0.45 must not.
INSTANTIATE_TEST_SUITE_P(BulletCharacter, CharacterSteps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.3f, true}, StepCase{0.45f, false},
                                           StepCase{0.6f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // Test names may hold no decimal point, so the height is given in
                             // whole centimetres. Rounding keeps 0.45f from being named 44.
                             return "Step" + std::to_string(std::lround(info.param.height * 100)) + "cm";
                         });

struct SlopeCase {
    float degrees;
    bool climbs;
};

class CharacterSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CharacterSlopes, WalksUpOnlySlopesWithinTheLimit) {
    const SlopeCase c = GetParam();
    Walker w;
    w.floor();
    ramp(w, c.degrees);
    w.spawn({0, kStandY, 0}); // default slope limit 45°
    w.walk({2, 0, 0}, 3.0f);
    const glm::vec3 p = w.at();
    if (c.climbs) {
        // On a plane the sphere's centre sits its radius along the normal: higher by r / cos.
        const float t = std::tan(glm::radians(c.degrees));
        // Ramp height under the centre, plus the lower sphere's offset, plus 0.5 from that
        // sphere's centre to the capsule's (0.9 - 0.4). At 30° and x = 5.5 this is 2.02 + 0.48 +
        // 0.5 = 3.01.
        const float expected = (p.x - 2.0f) * t + (0.4f + kSkin) / std::cos(glm::radians(c.degrees)) + 0.5f;
        EXPECT_GT(p.x, 5.5f);
        EXPECT_NEAR(p.y, expected, 0.02f);
        EXPECT_TRUE(w.world->isGrounded(w.character));
    } else {
        // Checks the highest point and not the last one, because a character that climbed and slid
        // back would end at the right height.
        EXPECT_LT(w.highest, kStandY + 1e-3f) << "no height gained on a slope over the limit";
        EXPECT_LT(p.x, 2.0f);
        EXPECT_FALSE(w.leftGround) << "pushing against it keeps the character on the floor";
    }
}

INSTANTIATE_TEST_SUITE_P(BulletCharacter, CharacterSlopes,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{30, true}, SlopeCase{50, false},
                                           SlopeCase{60, false}, SlopeCase{75, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) {
                             return "Slope" + std::to_string(std::lround(info.param.degrees)) + "deg";
                         });

TEST(BulletCharacter, SlidesDownASlopeTooSteepToStandOn) {
    Walker w;
    w.floor();
    ramp(w, 60);
    // Dropped onto the 60° ramp about 2 m up its face.
    w.spawn({3.5f, 4.2f, 0});
    w.walk({0, 0, 0}, 3.0f);
    // The walk has no horizontal velocity, so getting back past the foot at x = 2 can come only
    // from sliding.
    EXPECT_LT(w.at().x, 2.0f);
    EXPECT_NEAR(w.at().y, kStandY, 0.01f);
}

TEST(BulletCharacter, IsGroundedOnTheFloorAndNotInTheAir) {
    Walker w;
    w.floor();
    w.spawn({0, kStandY, 0});
    EXPECT_TRUE(w.world->isGrounded(w.character)) << "standing where it was made";
    w.walk({1, 0, 0}, 0.5f);
    EXPECT_TRUE(w.world->isGrounded(w.character));
    EXPECT_FALSE(w.leftGround);

    Walker high;
    high.floor();
    high.spawn({0, 5, 0});
    EXPECT_FALSE(high.world->isGrounded(high.character));
    // One frame of gravity drops it less than 3 mm, so it must still count as airborne.
    high.frame({0, 0, 0});
    EXPECT_FALSE(high.world->isGrounded(high.character));
    // The 4.08 m fall takes about 0.91 s, which leaves a second at rest on the floor.
    high.walk({0, 0, 0}, 2.0f);
    EXPECT_TRUE(high.world->isGrounded(high.character));
    EXPECT_NEAR(high.at().y, kStandY, 0.01f);
    EXPECT_TRUE(high.flagsSeen & CollidedBelow);
}

TEST(BulletCharacter, StaysGroundedWithoutVerticalMotion) {
    Walker w;
    w.floor();
    w.spawn({0, kStandY, 0});
    // Calls the mover directly, without the downward push that frame() adds. The ground must be
    // found even when the motion has no part pointing at it.
    w.world->moveCharacter(w.character, {0.05f, 0, 0});
    EXPECT_TRUE(w.world->isGrounded(w.character));
    w.world->moveCharacter(w.character, {0, 0, 0});
    EXPECT_TRUE(w.world->isGrounded(w.character));
}

TEST(BulletCharacter, FallsWhenItWalksOffALedge) {
    Walker w;
    w.floor();
    w.box({0, 1, 0}, {4, 2, 4}); // a platform with its top at y = 2 and its edge at x = 2
    w.spawn({0, 2 + kStandY, 0});
    // Ends at x = 1, still on the platform, so the height check proves it stood there before it
    // fell.
    w.walk({2, 0, 0}, 0.5f);
    EXPECT_NEAR(w.at().y, 2 + kStandY, 0.01f);
    w.walk({2, 0, 0}, 2.0f);
    EXPECT_TRUE(w.leftGround);
    EXPECT_NEAR(w.at().y, kStandY, 0.01f);
    EXPECT_GT(w.at().x, 3.0f);
}

TEST(BulletCharacter, SnapsDownSmallDropsInsteadOfFalling) {
    Walker w;
    w.floor();
    w.box({-4, 0.1f, 0}, {8, 0.2f, 10}); // a 0.2 m ledge ending at x = 0
    w.spawn({-1, 0.2f + kStandY, 0});
    // Walks from x = -1 to 2 and crosses the end of the ledge after 0.5 s. Not one frame may end
    // in the air on the way down.
    w.walk({2, 0, 0}, 1.5f);
    EXPECT_NEAR(w.at().y, kStandY, 0.01f);
    EXPECT_FALSE(w.leftGround);
}

TEST(BulletCharacter, NeverPassesThroughAThinWallAtTenMetresPerSecond) {
    Walker w;
    w.floor();
    w.box({3, 1.5f, 0}, {0.05f, 3, 10});
    w.spawn({0, kStandY, 0});
    // One frame covers 0.167 m, more than three times the wall's thickness.
    w.walk({10, 0, 0}, 1.0f);
    // The near face is at 2.975, so a touching capsule has its centre at 2.575. The limit lets the
    // skin be used up but allows only 5 mm of overlap.
    EXPECT_LT(w.at().x, 3.0f - 0.025f - 0.4f + 0.005f);
    // Backs off 1 m, then hits the wall again at an angle, where sliding and stopping act
    // together.
    w.walk({-10, 0, 0}, 0.1f);
    w.walk({10, 0, 3}, 1.0f);
    EXPECT_LT(w.at().x, 3.0f);
}

TEST(BulletCharacter, StandsStillWithoutJitter) {
    for (float degrees : {0.0f, 30.0f}) {
        Walker w;
        w.floor();
        if (degrees > 0) ramp(w, degrees);
        const float x = degrees > 0 ? 5.0f : 0.0f;
        // Spawns about half a metre above the resting height on the ramp: 1.73 + 1.5 = 3.23
        // against 2.72. The second of walking below lets it land before the rest position is
        // taken.
        const float y = std::tan(glm::radians(degrees)) * (x - 2) + 1.5f;
        w.spawn({x, degrees > 0 ? y : kStandY, 0});
        w.walk({0, 0, 0}, 1.0f);
        const glm::vec3 rest = w.at();
        float drift = 0;
        for (int i = 0; i < 180; ++i) {
            w.frame({0, 0, 0});
            // Measured from the rest position and not from the last frame, so a slow creep adds up
            // over the 3 s and fails.
            drift = std::max(drift, glm::length(w.at() - rest));
            ASSERT_TRUE(w.world->isGrounded(w.character)) << degrees << "° frame " << i;
        }
        EXPECT_LT(drift, 1e-4f) << "on " << degrees << "°";
    }
}

TEST(BulletCharacter, ReportsATriggerItWalksThroughOnce) {
    Walker w;
    w.floor();
    const BodyId volume = w.box({3, 1.5f, 0}, {1, 3, 4}, Motion::Static, true);
    w.spawn({0, kStandY, 0});
    w.walk({2, 0, 0}, 4.0f);
    EXPECT_GT(w.at().x, 7.5f) << "a trigger is no obstacle";
    EXPECT_EQ(countOf(w.events, ContactKind::TriggerEnter, w.character, volume), 1);
    EXPECT_EQ(countOf(w.events, ContactKind::TriggerExit, w.character, volume), 1);
    // Overlapping while |x - 3| < 0.9: 1.8 m at 2 m/s is 0.9 s, about 45 steps.
    EXPECT_NEAR(countOf(w.events, ContactKind::TriggerStay, w.character, volume), 44, 2);
    EXPECT_EQ(kindsOf(w.events, w.character, volume).back(), ContactKind::TriggerExit);
}

// The mover leaves a volume by a walk or by a teleport (a door's button): either way the next
// step reports the exit, and a teleport into another volume its enter in the same step.
TEST(BulletCharacter, ATeleportOutReportsTheExitAtTheStepAWalkOutWould) {
    for (bool teleport : {false, true}) {
        Walker w;
        w.floor();
        const BodyId door = w.box({0, 1.5f, 0}, {2, 3, 2}, Motion::Static, true);
        const BodyId room = w.box({0, 1.5f, 40}, {2, 3, 2}, Motion::Static, true);
        w.spawn({0.4f, kStandY, 0});
        ASSERT_EQ(kindsOf(w.step(), w.character, door), std::vector<ContactKind>{ContactKind::TriggerEnter});
        if (teleport) w.world->setPose(w.character, {0, kStandY, 40}, glm::quat(1, 0, 0, 0));
        else w.world->moveCharacter(w.character, {1.2f, 0, 0});
        const std::vector<ContactEvent> next = w.step();
        EXPECT_EQ(kindsOf(next, w.character, door), std::vector<ContactKind>{ContactKind::TriggerExit}) << teleport;
        EXPECT_EQ(countOf(next, ContactKind::TriggerEnter, w.character, room), teleport ? 1 : 0);
        EXPECT_TRUE(kindsOf(w.step(), w.character, door).empty()) << "no late exit follows";
    }
}

TEST(BulletCharacter, ReportsCollisionEnterOncePerThingItRunsInto) {
    Walker w;
    const BodyId floor = w.floor();
    const BodyId wall = w.box({2.1f, 1.5f, 0}, {0.2f, 3, 40});
    w.spawn({0, kStandY, 0});
    w.walk({2, 0, 0}, 2.0f);
    EXPECT_EQ(countOf(w.events, ContactKind::CollisionEnter, w.character, floor), 1);
    ASSERT_EQ(countOf(w.events, ContactKind::CollisionEnter, w.character, wall), 1);
    for (const ContactEvent& e : w.events) {
        if (e.kind != ContactKind::CollisionEnter || !samePair(e, w.character, wall)) continue;
        // The normal's sign depends on which id is a. The character stands on the -x side of the
        // wall, so the normal is -x when it is a and +x when the wall is.
        const float towardsA = e.a == w.character ? -1.0f : 1.0f; // normal from b to a
        EXPECT_NEAR(e.normal.x, towardsA, 1e-3f);
    }
}

TEST(BulletCharacter, IsPushedOutOfGeometryItWasLeftInside) {
    Walker w;
    w.floor();
    // Puts the capsule's bottom at y = -0.13. A single frame has to bring it all the way out.
    w.spawn({0, kStandY - 0.15f, 0});
    w.frame({0, 0, 0});
    EXPECT_NEAR(w.at().y, kStandY, 0.01f);
    EXPECT_TRUE(w.world->isGrounded(w.character));
}

TEST(BulletCharacter, ReportsAboveWhenAJumpHitsTheCeiling) {
    Walker w;
    w.floor();
    w.box({0, 2.5f, 0}, {4, 0.2f, 4}); // ceiling underside at 2.4
    w.spawn({0, kStandY, 0});
    // A free move would take the top of the capsule to 0.92 + 1 + 0.9 = 2.82, past the ceiling; it
    // has to stop after 0.56 m.
    const unsigned flags = w.world->moveCharacter(w.character, {0, 1.0f, 0});
    EXPECT_TRUE(flags & CollidedAbove);
    EXPECT_NEAR(w.at().y, 2.4f - 0.9f - kSkin, 0.01f);
    EXPECT_FALSE(w.world->isGrounded(w.character));
}

TEST(BulletCharacter, ReportsABodyFallingOnIt) {
    Walker w;
    w.floor();
    const BodyId crate = w.box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic);
    w.spawn({0, kStandY, 0});
    // The crate's underside is 0.93 m above the capsule and needs about 0.44 s to fall that far.
    w.walk({0, 0, 0}, 0.6f);
    // At least one, because the crate may bounce and touch again.
    EXPECT_GE(countOf(w.events, ContactKind::CollisionEnter, w.character, crate), 1);
    EXPECT_GT(w.position(crate).y, 1.8f) << "the crate lands on the capsule, not through it";
}

TEST(BulletCharacter, ClimbsAndDescendsStairsWithoutLeavingTheGround) {
    Walker w;
    w.floor();
    // Five 0.25 m steps with 0.35 m treads from x = 2, topped by a landing at y = 1.25.
    for (int i = 0; i < 5; ++i) w.box({4.5f + 0.35f * i, 0.125f + 0.25f * i, 0}, {5, 0.25f, 4});
    w.spawn({0, kStandY, 0});
    w.walk({2, 0, 0}, 2.5f);
    EXPECT_NEAR(w.at().y, 1.25f + kStandY, 0.01f);
    w.walk({-2, 0, 0}, 2.5f);
    EXPECT_NEAR(w.at().y, kStandY, 0.01f);
    // 5 m out and 5 m back must cancel, so a step may not cost any horizontal distance.
    EXPECT_NEAR(w.at().x, 0.0f, 0.01f);
    EXPECT_FALSE(w.leftGround);
}

TEST(BulletCharacter, StopsStillInACorner) {
    Walker w;
    w.floor();
    w.box({2.1f, 1.5f, 0}, {0.2f, 3, 10});
    w.box({0, 1.5f, 2.1f}, {10, 3, 0.2f});
    w.spawn({0, kStandY, 0});
    // 3 m on each axis is more than the 1.58 available, so both walls are reached.
    w.walk({2, 0, 2}, 1.5f);
    const glm::vec3 corner = w.at();
    EXPECT_NEAR(corner.x, 2.0f - 0.4f - kSkin, 0.005f);
    EXPECT_NEAR(corner.z, 2.0f - 0.4f - kSkin, 0.005f);
    w.walk({2, 0, 2}, 0.5f);
    // Pushing on into both walls must not make the character bounce between them.
    EXPECT_LT(glm::length(w.at() - corner), 1e-4f);
}

TEST(BulletCharacter, WalksAcrossAMeshFloorWithoutCatchingOnInnerEdges) {
    Walker w;
    BodyDef def;
    def.shape.kind = ShapeKind::Mesh;
    const int n = 40; // 0.5 m cells, two triangles each
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) def.shape.vertices.push_back({x * 0.5f - 10, 0, z * 0.5f - 10});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Vertices lie in rows of n + 1 along x. For x = 2, z = 1 this gives a = 43, b = 44, c
            // = 84 and d = 85.
            const std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            // Both triangles wind counter-clockwise seen from above, so their normals point up.
            def.shape.indices.insert(def.shape.indices.end(), {a, c, b, b, c, d});
        }
    }
    w.world->createBody(def);
    w.spawn({-8, kStandY, -7.3f});
    float low = kStandY, high = kStandY;
    for (int i = 0; i < 240; ++i) {
        // The slanting path crosses cell edges in both directions and the diagonals. 240 frames
        // are 4 s, or 12 m in x and 5.2 m in z, which gives the end point checked below.
        w.frame({3, 0, 1.3f});
        low = std::min(low, w.at().y);
        high = std::max(high, w.at().y);
    }
    EXPECT_NEAR(w.at().x, 4.0f, 0.01f);
    EXPECT_NEAR(w.at().z, -2.1f, 0.01f);
    EXPECT_LT(high - low, 1e-3f);
    EXPECT_FALSE(w.leftGround);
}

} // namespace
} // namespace gk::test
