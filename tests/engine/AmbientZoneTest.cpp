/*
 * Checks that looping ambient sounds fade with the listener's place and that a random sound is
 * heard only while its zone is. Nearly all the tests open the same scene, in which the camera
 * "ear" is the listener; they move or hide it, run frames of 1/60 s and read the volumes and play
 * states of the sources. Fades take one second, so 70 frames stand for a finished one.
 */
#include "engine/AmbientZone.h"
#include "engine/Audio.h"
#include "engine/RandomSound.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A camera (the listener) and two places: the wind outside above, the hum of the rooms below.
const char* kPlaces = R"([
  {"id": "ear", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
  {"id": "outside", "position": [0, 5, 0], "components": [{"type": "AudioSource", "clip": "wind", "loop": true, "volume": 0.5},
    {"type": "AmbientZone", "size": [40, 20, 40], "fadeTime": 1}]},
  {"id": "inside", "position": [0, -40, 0], "components": [{"type": "AudioSource", "clip": "house", "loop": true, "volume": 0.4},
    {"type": "AmbientZone", "size": [40, 10, 40], "fadeTime": 1}]},
  {"id": "bark", "position": [50, 0, 50], "components": [{"type": "AudioSource", "clip": "dog", "volume": 0.8},
    {"type": "RandomSound", "minInterval": 2, "maxInterval": 4, "zone": "outside"}]}
])";

// The zones are boxes around their objects: "outside" spans y -5 to 15 and "inside" -45 to -35, so
// the ear at y 1 is in the first and at -39 in the second.
TEST(AmbientZone, FadesInWhereTheListenerIsAndOutWhereItLeft) {
    gk::test::TestWorld world;
    world.open(kPlaces);
    auto& wind = world.component<gk::AudioSource>("outside");
    auto& hum = world.component<gk::AudioSource>("inside");
    world.frames(30);
    EXPECT_TRUE(wind.isPlaying());
    EXPECT_NEAR(wind.volume, 0.25f, 0.01f) << "half way through its one-second fade";
    EXPECT_FALSE(hum.isPlaying());
    world.frames(40);
    EXPECT_FLOAT_EQ(wind.volume, 0.5f);
    // Into a room: the wind gives way to the hum over the fade, never both gone at once.
    world.object("ear").transform().setPosition({3, -39, 2});
    // With both fades running together the sum moves from 0.5 to 0.4; the floor of 0.3 leaves
    // slack but catches a gap between the sounds.
    for (int i = 0; i < 70; ++i) {
        world.frames(1);
        EXPECT_GT(wind.volume + hum.volume, 0.3f) << "frame " << i;
    }
    EXPECT_FALSE(wind.isPlaying());
    EXPECT_FLOAT_EQ(hum.volume, 0.4f);
}

TEST(AmbientZone, KeepsPlayingThroughAPause) {
    gk::test::TestWorld world;
    world.open(kPlaces);
    // Scaled time stands still here, so full volume can be reached only if the fade runs on
    // unscaled time.
    world.engine().time().timeScale = 0.0f;
    world.frames(70);
    EXPECT_FLOAT_EQ(world.component<gk::AudioSource>("outside").volume, 0.5f);
}

// A black panel between two views shows no camera: the night goes on being heard.
TEST(AmbientZone, HoldsItsSoundWhileNoCameraListens) {
    gk::test::TestWorld world;
    world.open(kPlaces);
    world.frames(70);
    world.object("ear").setActive(false);
    world.frames(70);
    auto& wind = world.component<gk::AudioSource>("outside");
    EXPECT_TRUE(wind.isPlaying());
    EXPECT_FLOAT_EQ(wind.volume, 0.5f);
    EXPECT_FALSE(world.component<gk::AudioSource>("inside").isPlaying());
}

TEST(AmbientZone, WithoutAnAudioSourceTheFaultIsLoggedAndTheGameGoesOn) {
    gk::test::TestWorld world;
    world.open(
        R"([{"id": "ear", "components": [{"type": "Camera"}]}, {"id": "zone", "components": [{"type": "AmbientZone"}]}])");
    world.frames(2);
    EXPECT_TRUE(world.engine().log().contains("an AudioSource on its object"));
}

TEST(RandomSound, PlaysNowAndThenOnlyWhileItsZoneIsHeard) {
    gk::test::TestWorld world;
    world.open(kPlaces);
    gk::Audio& audio = world.engine().audio();
    // Forty seconds at intervals of 2 to 4 seconds give 10 to 20 barks; the bounds of 9 and 21
    // allow for the first wait and the cut at the end.
    world.frames(60 * 40);
    int outdoors = audio.plays("dog");
    EXPECT_GE(outdoors, 40 / 4 - 1);
    EXPECT_LE(outdoors, 40 / 2 + 1);
    world.object("ear").transform().setPosition({0, -40, 0});
    // The outside sound takes a second to fade, and a bark may still fall within it, so the count
    // is taken only after two.
    world.frames(60 * 2);
    int atTheDoor = audio.plays("dog");
    world.frames(60 * 40);
    EXPECT_EQ(audio.plays("dog"), atTheDoor) << "no bark reaches the rooms";
}

} // namespace
