/*
 * Checks levels per second, over a span and at full scale. Its input is square waves, whose peak
 * and RMS both equal the amplitude, so an amplitude of 0.1 must read -20 dB.
 */
#include "tools/sound_levels/SoundLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace gk::levels {
namespace {

constexpr int kRate = 100; // a hundred frames make a second

// `seconds` of a square wave of `amplitude` (0..1 of full scale) in both channels.
std::vector<int16_t> square(int seconds, double amplitude) {
    std::vector<int16_t> s(static_cast<size_t>(2 * kRate * seconds));
    // i / 2 is the frame number, so both channels of a frame get the same sign.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lrint(((i / 2) % 2 ? -1 : 1) * amplitude * 32767.0));
    return s;
}

TEST(SoundLevels, MeasuresEachWholeSecond) {
    std::vector<int16_t> s = square(2, 0.1);
    std::vector<int16_t> quiet = square(1, 0.01);
    s.insert(s.end(), quiet.begin(), quiet.end());
    s.resize(s.size() + 2 * kRate / 2); // half a second of silence: counted in the whole only
    Levels l = measure(s, kRate, 0, -1);
    ASSERT_EQ(l.seconds.size(), 3u);
    EXPECT_NEAR(l.seconds[0].rmsDb, -20.0, 0.01);
    EXPECT_NEAR(l.seconds[0].peakDb, -20.0, 0.01);
    EXPECT_NEAR(l.seconds[2].rmsDb, -40.0, 0.05);
    EXPECT_NEAR(l.seconds_, 3.5, 1e-9);
    EXPECT_EQ(l.fullScale, 0);
}

TEST(SoundLevels, FindsASilentSecondAndASampleAtFullScale) {
    std::vector<int16_t> s = square(3, 0.2);
    // A second holds 2 * kRate = 200 values, so 200 to 399 are the whole of second 1.
    std::fill(s.begin() + 2 * kRate, s.begin() + 4 * kRate, int16_t{0});
    // Value 500 is frame 250 on the left and 503 is frame 251 on the right, both in second 2.
    s[5 * kRate] = 32767;
    s[5 * kRate + 3] = -32768;
    Levels l = measure(s, kRate, 0, -1);
    ASSERT_EQ(l.seconds.size(), 3u);
    EXPECT_TRUE(std::isinf(l.seconds[1].rmsDb));
    EXPECT_EQ(l.seconds[2].fullScale, 2);
    EXPECT_EQ(l.fullScale, 2);
    EXPECT_NEAR(l.peakDb, 0.0, 0.001);
}

TEST(SoundLevels, MeasuresOnlyTheSpanAskedFor) {
    std::vector<int16_t> s = square(1, 0.5);
    std::vector<int16_t> loud = square(2, 0.05);
    s.insert(s.end(), loud.begin(), loud.end());
    Levels l = measure(s, kRate, 1.0, 3.0);
    ASSERT_EQ(l.seconds.size(), 2u);
    // 20 log10(0.05) is about -26; the louder first second would have raised the peak to about -6.
    EXPECT_NEAR(l.peakDb, -26.0, 0.05);
}

} // namespace
} // namespace gk::levels
