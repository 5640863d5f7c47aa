/*
 * Plays sounds from sources placed around the listener and reads the caption line after one frame.
 * Whether a caption appears depends on the stored setting, on the clip, and for clips listed under
 * "behind" on where the source stands. heardAfter() does the playing and reading for both tests.
 */
#include "engine/Audio.h"
#include "engine/ui/Graphic.h"
#include "progress/Captions.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The listener at the origin looking along +z; a door ahead, footsteps ahead, behind and at the
// listener's own feet.
const char* kScene = R"([
  {"id": "eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "line", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "captions", "components": [{"type": "Captions", "line": "line", "clips": ["door", "footstep"],
    "texts": ["[a door creaks]", "[footsteps behind you]"], "behind": ["footstep"], "seconds": 2}]},
  {"id": "door", "position": [0, 0, 5], "components": [{"type": "AudioSource", "clip": "door"}]},
  {"id": "ahead", "position": [1, 0, 6], "components": [{"type": "AudioSource", "clip": "footstep"}]},
  {"id": "behind", "position": [-1, 0, -6], "components": [{"type": "AudioSource", "clip": "footstep"}]},
  {"id": "own", "position": [0, -0.9, -0.3], "components": [{"type": "AudioSource", "clip": "footstep"}]}
])";

// Clears the line first, since a caption stays up for 2 seconds and the one from the previous
// sound would otherwise be read as the answer to this one.
std::string heardAfter(gk::test::TestWorld& world, const char* source) {
    world.component<gk::Text>("line").text.clear();
    world.component<gk::AudioSource>(source).play();
    world.frames(1);
    return world.component<gk::Text>("line").text;
}

} // namespace

TEST(Captions, NameTheSoundsThatMatterOnlyWhenSwitchedOn) {
    gk::test::TestWorld world;
    world.open(kScene);
    world.frames(1);
    EXPECT_EQ(heardAfter(world, "door"), "");
    // Set while the scene runs, so the setting has to take effect without a reload.
    world.engine().store().setInt("settings.captions", 1);
    // The player's own steps at z -0.3 are behind the listener as well, but less than a metre
    // away, while the ones that earn a caption are about six metres off.
    const std::pair<const char*, const char*> cases[] = {
        {"door", "[a door creaks]"},
        {"ahead", ""}, // footsteps in sight are no news
        {"behind", "[footsteps behind you]"},
        {"own", ""}, // the player's own steps
    };
    for (const auto& [source, caption] : cases) EXPECT_EQ(heardAfter(world, source), caption) << source;
}

TEST(Captions, ACaptionGoesAfterItsSecondsOfRealTime) {
    gk::test::TestWorld world;
    world.open(kScene);
    world.engine().store().setInt("settings.captions", 1);
    world.frames(1);
    EXPECT_EQ(heardAfter(world, "door"), "[a door creaks]");
    world.engine().time().timeScale = 0.0f; // a caption read on the pause panel still goes
    // With the frame inside heardAfter() this makes 111 frames, 1.85 s of the 2; the 15 that
    // follow bring it to 2.1 s.
    world.frames(110);
    EXPECT_EQ(world.component<gk::Text>("line").text, "[a door creaks]");
    world.frames(15);
    EXPECT_EQ(world.component<gk::Text>("line").text, "");
}
