/*
 * Checks how gk::CharacterStats turns three attributes and a multiplier into hit points, speed and
 * damage. A table of inputs and worked results drives one parameterised test, which reads back
 * what the constructor derived. Two further tests pin down when derivation happens: neither a
 * level-up nor a written accessor triggers it, and a small subclass opens the protected step so
 * that it can be run on demand.
 */
#include "monsters/CharacterStats.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Derived {
    float multiplier;
    int s, i, f;
    float kept; // the multiplier the stats use
    float hitPoints;
    float speed;
    float physical, mental, spiritual, attack;
};

class CharacterStatsDerivation : public testing::TestWithParam<Derived> {};

TEST_P(CharacterStatsDerivation, FromTheAttributesAndTheMultiplier) {
    const Derived& d = GetParam();
    gk::CharacterStats stats(d.multiplier, d.s, d.i, d.f);
    EXPECT_EQ(stats.Level(), 0);
    // A multiplier of 0 or above 10 is replaced by 1.75, while 10 itself and negatives stay as
    // given.
    EXPECT_EQ(stats.StatsMultiplier(), d.kept);
    EXPECT_EQ(stats.HitPoints(), d.hitPoints);
    // Each attribute is divided by ten as an integer before the sum, and 3 is added: 9, 9, 9 gives
    // 0 + 0 + 0 + 3 = 3, whereas dividing the sum 27 would give 5.
    EXPECT_EQ(stats.MovementSpeed(), d.speed);
    EXPECT_FLOAT_EQ(stats.PhysicalDamage(), d.physical);
    EXPECT_FLOAT_EQ(stats.MentalDamage(), d.mental);
    EXPECT_FLOAT_EQ(stats.SpiritualDamage(), d.spiritual);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), d.attack);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterStats, CharacterStatsDerivation,
    testing::Values(Derived{1.75f, 3, 3, 3, 1.75f, 27, 3, 5.25f, 5.25f, 5.25f, 15.75f},     // the defaults
                    Derived{10.0f, 3, 3, 3, 10.0f, 27, 3, 30, 30, 30, 90},                  // 10 is kept
                    Derived{10.5f, 3, 3, 3, 1.75f, 27, 3, 5.25f, 5.25f, 5.25f, 15.75f},     // above 10
                    Derived{0.0f, 3, 3, 3, 1.75f, 27, 3, 5.25f, 5.25f, 5.25f, 15.75f},      // 0
                    Derived{-2.0f, 3, 3, 3, -2.0f, 27, 3, -6, -6, -6, -18},                 // negatives are kept
                    Derived{1.75f, 9, 9, 9, 1.75f, 729, 3, 15.75f, 15.75f, 15.75f, 47.25f}, // ninths of ten dropped
                    Derived{1.0f, 10, 19, 25, 1.0f, 4750, 7, 10, 19, 25, 54},               // 1 + 1 + 2 + 3
                    Derived{1.0f, -19, 3, 3, 1.0f, -171, 2, -19, 3, 3, -13},                // -1.9 drops to -1
                    // Beyond 32 bits the product saturates rather than wrapping into the other sign.
                    Derived{1.0f, 2000, 2000, 2000, 1.0f, static_cast<float>(INT_MAX), 603, 2000, 2000, 2000, 6000},
                    Derived{1.0f, -2000, 2000, 2000, 1.0f, static_cast<float>(INT_MIN), 203, -2000, 2000, 2000, 2000}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The derivation is protected: a holder that derives again on demand.
struct Rederiving : gk::CharacterStats {
    using gk::CharacterStats::CharacterStats;
    void derive() { CalculateExtensionStats(); }
};

// A level adds 5, 3 and 1 to the attributes. The old 27 hit points and 15.75 damage stand until
// derive() runs, which then gives 192 and 1.75 * 18 = 31.5.
TEST(CharacterStats, LevelUpRaisesTheAttributesButDerivesNothingUntilAskedTo) {
    Rederiving stats(1.75f, 3, 3, 3);
    stats.LevelUp();
    EXPECT_EQ(stats.Level(), 1);
    EXPECT_EQ(stats.Strength(), 8);
    EXPECT_EQ(stats.Intelligence(), 6);
    EXPECT_EQ(stats.Faith(), 4);
    EXPECT_EQ(stats.HitPoints(), 27);
    EXPECT_EQ(stats.MovementSpeed(), 3);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 15.75f);
    stats.derive();
    EXPECT_EQ(stats.HitPoints(), 8 * 6 * 4);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 1.75f * 18);
}

// The damage stays at 1.75 * 9 = 15.75; a derivation with the new multiplier would give 36.
TEST(CharacterStats, WritingAnAccessorDerivesNothing) {
    gk::CharacterStats stats(1.75f, 3, 3, 3);
    stats.StatsMultiplier(4.0f);
    stats.AttackRange(9.0f);
    EXPECT_EQ(stats.StatsMultiplier(), 4.0f);
    EXPECT_EQ(stats.AttackRange(), 9.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 15.75f);
}

} // namespace
