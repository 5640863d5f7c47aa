#include "platform/sdl/Synth.h"

#include "engine/Audio.h"
#include "platform/sdl/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gk {
namespace {

constexpr int kRate = 44100;

// Every clip peaks at -1 dBFS, no higher: a clip at full scale would clip the moment anything
// else plays with it.
TEST(Synth, MakesEveryClipShortAudibleAndPeakingAtMinusOneDecibel) {
    ASSERT_EQ(synthClipNames().size(), 17u);
    for (const std::string& name : synthClipNames()) {
        std::vector<float> s = synthesise(name, kRate);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LE(s.size(), static_cast<size_t>(30 * kRate)) << name;
        float peak = 0.0f;
        double energy = 0.0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, kCeiling) << name;
        EXPECT_GE(peak, kCeiling * 0.99f) << name;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.02) << name;
    }
}

// A sound lasts as long in a window as in a headless run, where the silent backend times it.
TEST(Synth, MakesEachClipAsLongAsTheEngineExpects) {
    for (const std::string& name : synthClipNames()) {
        ASSERT_GT(standardClipLength(name), 0.0f) << name;
        EXPECT_NEAR(static_cast<double>(synthesise(name, kRate).size()) / kRate, standardClipLength(name), 1.0 / kRate)
            << name;
    }
}

TEST(Synth, LoopsMusicHeartbeatAndTheNightWithoutAClick) {
    for (const char* name : {"music", "heartbeat", "wind", "house"}) {
        std::vector<float> s = synthesise(name, kRate);
        ASSERT_GT(s.size(), 2u);
        // The jump across the seam is no bigger than the larger steps inside the clip.
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        float step99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), step99) << name;
    }
}

TEST(Synth, GivesNothingForAnUnknownNameAndTheSameSamplesEachTime) {
    EXPECT_TRUE(synthesise("trumpet", kRate).empty());
    // A known name with a rate of zero also gives an empty result.
    EXPECT_TRUE(synthesise("door", 0).empty());
    // Compared exactly, so any noise in a clip has to be repeatable.
    EXPECT_EQ(synthesise("scream", 22050), synthesise("scream", 22050));
}

} // namespace
} // namespace gk
