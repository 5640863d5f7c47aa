/*
 * Follows the colour cycle through its two public values, the pair index i and the progress
 * colorstep, and through the colour it writes to the panel's Image. The step grows by 0.015 for
 * each sixtieth of a second of real time, and the next pair begins once it has reached "every".
 * scene() builds the same small scene for all the tests.
 */
#include "engine/ui/Graphic.h"
#include "progress/ColorSmooth.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gk::ColorSmooth;
using gk::vec4;

// "every" is pasted into the JSON as a bare number, so it must be valid JSON text. The panel's id
// stays "panel" whatever its name, so a test can still reach the Image when the cycle, which looks
// for the name MyPanel, cannot.
std::string scene(const char* every, const char* panelName = "MyPanel") {
    return std::string(R"([
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "panel", "name": ")") +
           panelName + R"(", "parent": "canvas", "components": [
        {"type": "RectTransform"}, {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]},
      {"id": "cycle", "components": [{"type": "ColorSmooth", "every": )" +
           every + "}]}]";
}

} // namespace

TEST(ColorSmooth, PassesThroughTheFivePairsThenJumpsBackToRed) {
    gk::test::TestWorld world;
    world.open(scene("0.03"));
    ColorSmooth& cycle = world.component<ColorSmooth>("cycle");
    // Begins with the starting index, so back() is valid and only changes are added, however many
    // frames a pair takes.
    std::vector<int> starts{cycle.i};
    for (int frame = 0; frame < 40; ++frame) {
        world.frames(1);
        if (cycle.i != starts.back()) starts.push_back(cycle.i);
    }
    EXPECT_EQ((std::vector<int>(starts.begin(), starts.begin() + 6)), (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST(ColorSmooth, EveryAboveOneHoldsEachTargetColour) {
    gk::test::TestWorld world;
    world.open(scene("2"));
    ColorSmooth& cycle = world.component<ColorSmooth>("cycle");
    gk::Image& image = world.component<gk::Image>("panel");
    world.frames(1);
    EXPECT_EQ(image.color, vec4(1, 0, 0, 1)); // red at step 0
    // Past a step of 1 the transition is complete: yellow, held until the step reaches 2.
    world.frames(80);
    EXPECT_EQ(image.color, vec4(1, 1, 0, 1));
    EXPECT_EQ(cycle.i, 0);
    // 131 frames in all put the step at about 1.97, still short of 2; the last 10 carry it past.
    world.frames(50);
    EXPECT_EQ(image.color, vec4(1, 1, 0, 1));
    EXPECT_EQ(cycle.i, 0);
    world.frames(10);
    EXPECT_EQ(cycle.i, 1);
}

// One transition takes the same time at any frame rate, and goes on while the game is paused:
// with every 1, the step reaches 1 after 1 / 0.015 sixtieths of a second, 1.11 s.
TEST(ColorSmooth, ATransitionLastsAsLongAtEveryFrameRateAndWhilePaused) {
    for (float fps : {20.0f, 30.0f, 60.0f, 120.0f}) {
        for (float scale : {1.0f, 0.0f}) {
            gk::test::TestWorld world;
            world.open(scene("1"));
            world.engine().time().timeScale = scale;
            ColorSmooth& cycle = world.component<ColorSmooth>("cycle");
            // One second of frames adds 0.9 at any rate: 20 frames of 0.045 or 60 of 0.015. The
            // tolerance is smaller than one frame's step at 20 fps.
            world.frames(static_cast<int>(fps * 1.0f), 1.0f / fps);
            EXPECT_NEAR(cycle.colorstep, 0.9f, 0.03f) << fps << " fps, time scale " << scale;
            EXPECT_EQ(cycle.i, 0);
        }
    }
}

TEST(ColorSmooth, WithoutMyPanelNothingChangesAndOneWarningIsLogged) {
    gk::test::TestWorld world;
    world.open(scene("0.5", "OtherPanel"));
    ColorSmooth& cycle = world.component<ColorSmooth>("cycle");
    // A hundred frames, so a warning repeated each frame would show in the count.
    world.frames(100);
    EXPECT_EQ(cycle.colorstep, 0.0f);
    EXPECT_EQ(cycle.i, 0);
    EXPECT_EQ(world.component<gk::Image>("panel").color, vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Warning), 1);
}
