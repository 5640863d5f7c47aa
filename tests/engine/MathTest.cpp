/*
 * Pins down the conventions of the math helpers: angles in degrees, forward along +Z, and the
 * signs of yaw and pitch. It also covers the limits of the stepping functions, the tolerance of
 * float comparison and the repeatability of the random numbers. Rotations are checked by what they
 * do to a direction or by the angle between them, not by their raw components.
 */
#include "engine/Math.h"
#include "tests/support/Near.h"

#include <gtest/gtest.h>

#include <limits>

using gk::test::expectNear;

TEST(Math, PositiveYawTurnsRightAndPositivePitchLooksDown) {
    const struct {
        gk::vec3 euler;
        gk::vec3 forward;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},
        {{-90, 0, 0}, {0, 1, 0}},  {{45, 90, 0}, {0.70711f, -0.70711f, 0}}, // yaw, then pitch in the turned frame
    };
    // In the last case a pitch of 45 turns forward to (0, -0.707, 0.707), and the yaw of 90 then
    // swings its Z part onto X, giving (0.707, -0.707, 0).
    for (const auto& c : cases) expectNear(gk::euler(c.euler) * gk::kForward, c.forward);
}

TEST(Math, EulerAnglesReadBackWhatWasSet) {
    const gk::vec3 cases[] = {{10, 20, 30}, {-45, 170, 5}, {80, -120, -60}, {0, 359, 0}};
    for (const auto& e : cases) {
        gk::quat q = gk::euler(e);
        // Compares the rotations and not the angles, since different angles can mean the same
        // turn: a yaw of 359 may well come back as -1.
        gk::quat back = gk::euler(gk::eulerAngles(q));
        EXPECT_LT(gk::angleBetween(q, back), 1e-2f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, LookRotationRotateTowardsAndAngles) {
    // The direction goes in with length 1.41, so lookRotation must cope with a vector that isn't
    // normalized.
    expectNear(gk::lookRotation(gk::vec3(1, 0, 1)) * gk::kForward, glm::normalize(gk::vec3(1, 0, 1)));
    expectNear(gk::lookRotation(gk::vec3(0, 0, 1)) * gk::kUp, gk::kUp);
    gk::quat from = gk::euler(0, 0, 0), to = gk::euler(0, 90, 0);
    // The step is a limit in degrees: 30 of the 90 are covered here, while 500 stops at the
    // target.
    EXPECT_NEAR(gk::angleBetween(from, gk::rotateTowards(from, to, 30)), 30.0f, 1e-2);
    EXPECT_NEAR(gk::angleBetween(to, gk::rotateTowards(from, to, 500)), 0.0f, 1e-2) << "never overshoots";
    EXPECT_NEAR(gk::angleBetween(gk::vec3(1, 0, 0), gk::vec3(0, 0, 1)), 90.0f, 1e-4);
    expectNear(gk::moveTowards(gk::vec3(0), gk::vec3(10, 0, 0), 3), gk::vec3(3, 0, 0));
}

TEST(Math, ApproximatelyZeroIsInPracticeOnlyZero) {
    EXPECT_TRUE(gk::approximately(0.0f, 0.0f));
    EXPECT_TRUE(gk::approximately(-0.0f, 0.0f));
    // Near zero the tolerance is tiny: a few of the smallest denormals pass, but the smallest
    // normal float already differs. Near 1 a gap of 1e-7 passes, although 1e-6 against zero
    // doesn't.
    EXPECT_TRUE(gk::approximately(std::numeric_limits<float>::denorm_min() * 7, 0.0f));
    EXPECT_FALSE(gk::approximately(std::numeric_limits<float>::min(), 0.0f));
    EXPECT_FALSE(gk::approximately(1e-6f, 0.0f));
    EXPECT_TRUE(gk::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(gk::approximately(1.0f, 1.001f));
}

TEST(Math, RandomRangeIsHalfOpenAndRepeatsWithItsSeed) {
    gk::Random::seed(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = gk::Random::range(1000, 10000);
        EXPECT_GE(v, 1000);
        EXPECT_LT(v, 10000);
        first.push_back(v);
    }
    // The same seed must give the same 200 numbers in the same order, so nothing else may draw
    // from the generator in between.
    gk::Random::seed(7);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(gk::Random::range(1000, 10000), first[static_cast<size_t>(i)]);
    // An empty range gives back its lower bound.
    EXPECT_EQ(gk::Random::range(5, 5), 5);
    for (int i = 0; i < 100; ++i) EXPECT_LE(glm::length(gk::Random::insideUnitSphere()), 1.0f);
}
