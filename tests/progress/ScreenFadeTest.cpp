/*
 * Steps a ScreenFade in exact eighths of a second and compares its balance, its state and the
 * overlay it gives the view. The balance moves between minus fromOutDelay and 1 plus fromInDelay,
 * while the opacity drawn is the balance clamped to 0 to 1, so the stretches outside that range
 * act as holds. A frame works with the balance it began with and then moves it, which is why the
 * drawn value and the end states come a frame later than the sums suggest.
 */
#include "progress/ScreenFade.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gk::FadeState;
using gk::ScreenFade;

// A frame of an eighth of a second keeps every sum exact.
constexpr float kDt = 0.125f;

// The fields are pasted in as raw JSON, so they must be complete pairs without a trailing comma.
// The returned reference belongs to the world and must not outlive it.
ScreenFade& openFade(gk::test::TestWorld& world, const std::string& fields) {
    world.open(R"([{"id": "fade", "components": [{"type": "ScreenFade", )" + fields + "}]}]");
    return world.component<ScreenFade>("fade");
}

// Returns -1, which no opacity can be, unless there is exactly one overlay, so a missing or
// doubled overlay fails the caller's comparison.
float drawnAlpha(gk::test::TestWorld& world) {
    const auto& overlays = world.engine().view().overlays;
    if (overlays.size() != 1) return -1.0f;
    EXPECT_EQ(overlays[0].depth, -2);
    return overlays[0].color.a;
}

} // namespace

TEST(ScreenFade, CreationStartsInAtTheInDelayAndOutAtTheTop) {
    gk::test::TestWorld a;
    // The balance of 7 in the scene is overwritten for In and Out and kept for Stop alone. Out
    // starts at 1 + 0.5 = 1.5. The state may be given by name or by number, as 1 for Out shows.
    EXPECT_FLOAT_EQ(openFade(a, R"("fadeState": "In", "fromInDelay": 0.5, "fadeBalance": 7)").fadeBalance, 0.5f);
    gk::test::TestWorld b;
    EXPECT_FLOAT_EQ(openFade(b, R"("fadeState": 1, "fromInDelay": 0.5, "fadeBalance": 7)").fadeBalance, 1.5f);
    gk::test::TestWorld c;
    EXPECT_FLOAT_EQ(openFade(c, R"("fadeState": "Stop", "fromInDelay": 0.5, "fadeBalance": 0.3)").fadeBalance, 0.3f);
}

TEST(ScreenFade, FadeOutWithoutDelaysClearsInOneOverSpeedThenEnds) {
    gk::test::TestWorld world;
    ScreenFade& fade = openFade(world, R"("fadeState": "Out", "fadeSpeed": 1)");
    // Eight frames of 0.125 s at speed 1 take the balance from 1 to 0; the eighth began at 0.125
    // and draws that.
    world.frames(8, kDt);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.0f);
    EXPECT_FLOAT_EQ(drawnAlpha(world), 0.125f); // the frame shows the balance it began with
    // A balance of exactly 0 is not yet below the bottom, so this frame stays in Out and moves on
    // to -0.125. The next frame finds it below, ends the fade and sets it back to 0.
    world.frames(1, kDt);
    EXPECT_FLOAT_EQ(drawnAlpha(world), 0.0f);
    EXPECT_EQ(fade.fadeState, FadeState::Out);
    world.frames(1, kDt);
    EXPECT_EQ(fade.fadeState, FadeState::OutEnd);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.0f);
    world.frames(5, kDt);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.0f);
    EXPECT_FLOAT_EQ(drawnAlpha(world), 0.0f);
}

TEST(ScreenFade, DelaysHoldBlackThenClearBeforeTheEnd) {
    gk::test::TestWorld world;
    ScreenFade& fade =
        openFade(world, R"("fadeState": "Out", "fadeSpeed": 1, "fromInDelay": 0.5, "fromOutDelay": 0.25)");
    // Frame, opacity drawn in it (clamped), state after it.
    struct Case {
        // Counted from the start of the fade; the loop below runs just the difference to the
        // previous case.
        int frame;
        float drawn;
        FadeState state;
    };
    // Frame n draws 1.5 - 0.125 * (n - 1), clamped: frame 6 gives 0.875, and frame 15 gives -0.25,
    // drawn as 0.
    const Case cases[] = {
        {1, 1.0f, FadeState::Out},                                 // balance 1.5: held black
        {5, 1.0f, FadeState::Out},                                 // 1.0: the hold is over after 0.5 s
        {6, 0.875f, FadeState::Out},   {13, 0.0f, FadeState::Out}, // 0.0: clear after 1 s more
        {15, 0.0f, FadeState::Out},                                // -0.25: held clear for 0.25 s
        {16, 0.0f, FadeState::OutEnd},                             // below the bottom: ended
    };
    int ran = 0;
    for (const Case& c : cases) {
        world.frames(c.frame - ran, kDt);
        ran = c.frame;
        EXPECT_FLOAT_EQ(drawnAlpha(world), c.drawn) << "frame " << c.frame;
        EXPECT_EQ(fade.fadeState, c.state) << "frame " << c.frame;
    }
    // Frame 15 left the balance at -0.375; the frame that ended the fade put it back on the
    // bottom, minus fromOutDelay.
    EXPECT_FLOAT_EQ(fade.fadeBalance, -0.25f);
}

TEST(ScreenFade, AlphaLagsTheBalanceByOneFrame) {
    gk::test::TestWorld world;
    ScreenFade& fade = openFade(world, R"("fadeState": "In", "fadeSpeed": 1)");
    world.frames(1, kDt);
    // Without an in delay the fade starts at 0, and the colour takes its alpha before the balance
    // is moved.
    EXPECT_FLOAT_EQ(fade.fadeColor.a, 0.0f);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.125f);
    world.frames(1, kDt);
    EXPECT_FLOAT_EQ(fade.fadeColor.a, 0.125f);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.25f);
}

TEST(ScreenFade, FadeInEndsAtTheTopAndHoldsBlack) {
    gk::test::TestWorld world;
    ScreenFade& fade = openFade(world, R"("fadeState": "In", "fadeSpeed": 2)");
    world.frames(5, kDt); // 0.5 s at 2 a second: 1.25, above the top
    EXPECT_EQ(fade.fadeState, FadeState::In);
    // This frame finds 1.25 above the top of 1, switches to InEnd and sets the balance back to 1,
    // where it then holds.
    world.frames(1, kDt);
    EXPECT_EQ(fade.fadeState, FadeState::InEnd);
    world.frames(10, kDt);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 1.0f);
    EXPECT_FLOAT_EQ(drawnAlpha(world), 1.0f);
}

TEST(ScreenFade, StopSetAboveTheTopSwitchesToInEnd) {
    gk::test::TestWorld world;
    ScreenFade& fade =
        openFade(world, R"("fadeState": "Stop", "fadeSpeed": 1, "fromInDelay": 0.5, "fadeBalance": 0.4)");
    world.frames(3, kDt);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.4f);
    EXPECT_EQ(fade.fadeState, FadeState::Stop);
    // The top is 1 + 0.5 = 1.5. The bound is checked in Stop too, so 2 is cut back to 1.5 and the
    // state changes although nothing was moving.
    fade.fadeBalance = 2.0f;
    world.frames(1, kDt);
    EXPECT_EQ(fade.fadeState, FadeState::InEnd);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 1.5f);
}

TEST(ScreenFade, StandsStillWhilePaused) {
    gk::test::TestWorld world;
    ScreenFade& fade = openFade(world, R"("fadeState": "Out", "fadeSpeed": 1)");
    // Two frames bring the balance from 1 to 0.75; the twenty paused ones must add nothing to
    // that.
    world.frames(2, kDt);
    world.engine().time().timeScale = 0.0f;
    world.frames(20, kDt);
    EXPECT_FLOAT_EQ(fade.fadeBalance, 0.75f);
}

TEST(ScreenFade, AStateThatIsNoneOfTheFiveIsALoadError) {
    // An unknown name, a whole number beyond the states and a fraction are each refused.
    for (const char* bad : {R"("Sideways")", "5", "1.5"}) {
        gk::test::TestWorld world;
        world.write("Test.json",
                    std::string(R"({"objects": [{"id": "fade", "components": [{"type": "ScreenFade", "fadeState": )") +
                        bad + "}]}]}");
        world.build({"Test.json"});
        gk::Engine& engine = world.start();
        std::string error;
        EXPECT_FALSE(engine.openScene(0, error)) << bad;
        // The message has to name the field, so that whoever wrote the scene can find the entry.
        EXPECT_NE(error.find("fadeState"), std::string::npos) << error;
    }
}

// The renderer multiplies the texture by the colour: over the black pixel a red flash (the
// capture's) was drawn black. The overlay is the colour itself over a white pixel.
TEST(ScreenFade, DrawsItsOwnColourNotBlack) {
    gk::test::TestWorld world;
    openFade(world, R"("fadeColor": [0.55, 0, 0, 1], "fadeState": "Out", "fadeSpeed": 1)");
    world.engine().wantView = true;
    world.frames(1, kDt);
    const auto& overlays = world.engine().view().overlays;
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].texture, "white");
    EXPECT_FLOAT_EQ(overlays[0].color.r, 0.55f);
    // The first frame draws the starting balance of Out, 1, as the alpha.
    EXPECT_FLOAT_EQ(overlays[0].color.a, 1.0f);
}
