/*
 * Checks the mixer without any audio device: clips are added by name, voices are started on them,
 * and the tests pull frames by hand and inspect the samples. Time passes for a voice only as
 * frames are pulled, so the moment a clip ends can be pinned to within a frame or two. Placement
 * is mostly tested through the gain function alone, which takes a voicing, the listener's position
 * and the facing direction. The remaining tests cover the limiter, gain fades, pitch, looping,
 * pausing and refused plays.
 */
#include "platform/sdl/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gk {
namespace {

constexpr int kRate = 1000; // small clips, whole numbers of samples

// Samples alternate between +peak and -peak, so each has the same magnitude and even a short
// stretch of output shows the full level.
std::vector<float> tone(int samples, float peak) {
    std::vector<float> s(static_cast<size_t>(samples));
    for (size_t i = 0; i < s.size(); ++i) s[i] = peak * (i % 2 ? -1.0f : 1.0f);
    return s;
}

// The output is interleaved, left then right, hence two floats a frame. Each call also moves the
// playing voices on by `frames`.
std::vector<float> pull(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    mixer.mix(out.data(), frames);
    return out;
}

float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

Voicing placedAt(glm::vec3 where) {
    Voicing v;
    v.spatial = true;
    v.position = where;
    v.minDistance = 2.0f;
    v.maxDistance = 40.0f;
    return v;
}

// Eight loud sounds at once (a scream, a door, an explosion ...) sum far above full scale; the
// limiter holds every sample at the ceiling or below, and the mix stays loud.
TEST(Mixer, HoldsALoudMixAtOrBelowMinusOneDecibel) {
    // The clips outlast the 1500 frames pulled, so all eight voices sound throughout. The lower
    // bound catches a limiter that would meet the ceiling by turning the mix down too far.
    Mixer mixer(kRate);
    mixer.addClip("loud", tone(2000, kCeiling));
    for (int i = 0; i < 8; ++i) ASSERT_GE(mixer.play("loud", Voicing{}), 0);
    std::vector<float> out = pull(mixer, 1500);
    EXPECT_LE(peakOf(out), kCeiling);
    EXPECT_GT(peakOf(out), kCeiling * 0.95f);
}

TEST(Mixer, LetsAQuietMixThroughUnchanged) {
    Mixer mixer(kRate);
    mixer.addClip("soft", tone(100, 0.25f));
    // Both voices start on the same sample and so add in phase: 0.25 + 0.25 = 0.5, below the
    // ceiling, where the limiter must not touch it.
    mixer.play("soft", Voicing{});
    mixer.play("soft", Voicing{});
    std::vector<float> out = pull(mixer, 50);
    for (float v : out) EXPECT_FLOAT_EQ(std::abs(v), 0.5f);
}

struct Placement {
    const char* where;
    glm::vec3 position;
    float left, right; // expected gains
};

// The listener stands at the origin facing +z (north); +x is the right hand.
TEST(Mixer, PlacesASoundByDirectionAndDistance) {
    // Straight ahead, each ear gets the square root of one half, so the squares of the two gains
    // add up to 1.
    const float half = std::sqrt(0.5f);
    // Up to the minimum distance of 2 the level is full, and beyond it falls as 2 / distance: 2 /
    // 8 = 0.25 at 8 m, 2 / 5 = 0.4 at 5 m. At 40 that rule would still give 0.05, but the maximum
    // distance must bring silence. A sound behind is also scaled by 0.7.
    const Placement cases[] = {
        {"ahead, within reach", {0, 0, 1}, half, half},
        {"ahead at 8 m", {0, 0, 8}, half * 0.25f, half * 0.25f},
        {"to the right", {5, 0, 0}, 0.0f, 0.4f},
        {"to the left", {-5, 0, 0}, 0.4f, 0.0f},
        {"behind", {0, 0, -2}, half * 0.7f, half * 0.7f},
        {"overhead", {0, 1.5f, 0}, half, half},
        {"at the edge of hearing", {0, 0, 40}, 0.0f, 0.0f},
    };
    for (const Placement& c : cases) {
        EarGains g = earGains(placedAt(c.position), glm::vec3(0.0f), glm::vec3(0, 0, 1));
        EXPECT_NEAR(g.left, c.left, 1e-4f) << c.where;
        EXPECT_NEAR(g.right, c.right, 1e-4f) << c.where;
    }
    Voicing plain;
    plain.volume = 0.6f;
    EarGains g = earGains(plain, glm::vec3(100.0f), glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(g.left, 0.6f) << "an unplaced sound is the same everywhere";
    EXPECT_FLOAT_EQ(g.right, 0.6f);
}

TEST(Mixer, TurningTheListenerMovesASoundToTheOtherEar) {
    Voicing east = placedAt({6, 0, 0});
    EarGains facingNorth = earGains(east, glm::vec3(0.0f), glm::vec3(0, 0, 1));
    EarGains facingSouth = earGains(east, glm::vec3(0.0f), glm::vec3(0, 0, -1));
    EXPECT_GT(facingNorth.right, facingNorth.left);
    EXPECT_GT(facingSouth.left, facingSouth.right);
    EXPECT_NEAR(facingNorth.right, facingSouth.left, 1e-5f);
}

TEST(Mixer, FadesTheSoundFromOneEarToTheOtherWithoutAJump) {
    Mixer mixer(kRate);
    // A constant clip means that any change between samples comes from the gains alone.
    mixer.addClip("hum", std::vector<float>(4000, 0.5f));
    Voicing v = placedAt({3, 0, 0});
    v.loop = true;
    VoiceId voice = mixer.play("hum", v);
    pull(mixer, 100);
    v.position = {-3, 0, 0};
    mixer.adjust(voice, v);
    std::vector<float> out = pull(mixer, 100);
    // Two places back is the same ear one frame earlier. At 3 m the level is 0.5 * 2 / 3, about
    // 0.33, so switching ears at once would break the 0.01 limit by far.
    for (size_t i = 2; i < out.size(); ++i) EXPECT_LT(std::abs(out[i] - out[i - 2]), 0.01f) << "frame " << i / 2;
    EXPECT_GT(out[out.size() - 2], out[out.size() - 1]) << "the left ear has it at the end";
}

TEST(Mixer, PlaysAtItsPitchAndLoopsUntilStopped) {
    Mixer mixer(kRate);
    mixer.addClip("beep", tone(100, 0.5f));
    Voicing fast;
    fast.pitch = 2.0f;
    VoiceId once = mixer.play("beep", fast);
    Voicing looped;
    looped.loop = true;
    VoiceId loop = mixer.play("beep", looped);
    // At double pitch the 100 samples last 50 frames: still playing after 49, over after 51.
    pull(mixer, 49);
    EXPECT_TRUE(mixer.playing(once));
    pull(mixer, 2);
    EXPECT_FALSE(mixer.playing(once)) << "twice the pitch, half the length";
    pull(mixer, 500);
    EXPECT_TRUE(mixer.playing(loop));
    mixer.stop(loop);
    EXPECT_FALSE(mixer.playing(loop));
    // A stopped voice must leave no tail, so the very next frames are zero.
    EXPECT_EQ(peakOf(pull(mixer, 10)), 0.0f);
}

TEST(Mixer, PausedItIsSilentAndHoldsEveryVoiceWhereItWas) {
    Mixer mixer(kRate);
    mixer.addClip("beep", tone(100, 0.5f));
    VoiceId voice = mixer.play("beep", Voicing{});
    pull(mixer, 60);
    mixer.setPaused(true);
    EXPECT_EQ(peakOf(pull(mixer, 500)), 0.0f);
    EXPECT_TRUE(mixer.playing(voice));
    mixer.setPaused(false);
    // 60 + 39 = 99 of the 100 samples are used, so the voice lives on, and two more frames end it.
    // Had the 500 paused frames counted, it would have ended long before.
    pull(mixer, 39);
    EXPECT_TRUE(mixer.playing(voice));
    pull(mixer, 2);
    EXPECT_FALSE(mixer.playing(voice));
}

TEST(Mixer, RefusesAnUnknownClipAndAFullHouse) {
    Mixer mixer(kRate);
    mixer.addClip("beep", tone(100, 0.5f));
    EXPECT_EQ(mixer.play("trumpet", Voicing{}), -1);
    // Nothing is mixed in between, so no voice can finish and free its place. The next play must
    // be refused rather than take over a running voice.
    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_GE(mixer.play("beep", Voicing{}), 0);
    EXPECT_EQ(mixer.play("beep", Voicing{}), -1);
}

} // namespace
} // namespace gk
