/*
 * Checks that a notice appears as text in the engine's view for about two seconds and is also
 * logged, or is only logged when the second constructor argument is false. Frames must run before
 * the view is searched.
 */
#include "platform/local/Notices.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The whole string must match, so a shortened or decorated notice does not count as showing.
bool showing(const gk::Engine& engine, const std::string& text) {
    for (const auto& d : engine.view().ui)
        if (d.kind == gk::UiDraw::Text && d.text == text) return true;
    return false;
}

} // namespace

TEST(ScreenNotices, ShowTheExactTextForAboutTwoSecondsAndLogIt) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open("[]");
    engine.wantView = true;
    gk::ScreenNotices notices(engine, true);
    const std::string text = "Multiplayer mode will be available in the next updates!";
    EXPECT_TRUE(notices.showShort(text));
    EXPECT_TRUE(engine.log().contains("notice: " + text));
    world.frames(1);
    EXPECT_TRUE(showing(engine, text));
    world.frames(100); // 1.7 s
    EXPECT_TRUE(showing(engine, text));
    world.frames(30); // 2.2 s
    EXPECT_FALSE(showing(engine, text));
}

TEST(ScreenNotices, HeadlessOnlyLogs) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open("[]");
    // The view stays on, so missing text can only come from the `false` below.
    engine.wantView = true;
    gk::ScreenNotices notices(engine, false);
    notices.showShort("hello");
    world.frames(2);
    EXPECT_FALSE(showing(engine, "hello"));
    EXPECT_TRUE(engine.log().contains("notice: hello"));
}
