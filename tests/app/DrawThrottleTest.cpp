// Frames whose picture is already on screen are not drawn again, and a paused game draws at most
// 30 frames a second.

#include "app/DrawThrottle.h"

#include <gtest/gtest.h>

namespace gk {
namespace {

RenderView menuWith(const std::string& label) {
    RenderView v;
    UiDraw text;
    text.kind = UiDraw::Text;
    text.text = label;
    v.ui.push_back(text);
    return v;
}

// Draws counted over `seconds` of a 60 Hz loop whose view is made by `view(frame)`.
int drawsOver(DrawThrottle& t, double seconds, bool paused, const std::function<RenderView(int)>& view) {
    int draws = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) draws += t.shouldDraw(view(i), paused, i / 60.0);
    return draws;
}

TEST(DrawThrottle, AStillPictureIsDrawnOnceAndThenOnlyToRefreshIt) {
    DrawThrottle t;
    RenderView still = menuWith("PLAY");
    EXPECT_EQ(drawsOver(t, 3.0, false, [&](int) { return still; }), 3); // at 0, 1 and 2 s
    EXPECT_EQ(t.skipped(), 177);
}

TEST(DrawThrottle, AChangeIsDrawnAtOnce) {
    DrawThrottle t;
    EXPECT_TRUE(t.shouldDraw(menuWith("PLAY"), false, 0.0));
    EXPECT_FALSE(t.shouldDraw(menuWith("PLAY"), false, 1.0 / 60));
    EXPECT_TRUE(t.shouldDraw(menuWith("CONTINUE"), false, 2.0 / 60));
    RenderView resized = menuWith("CONTINUE");
    resized.screen = {720, 1280};
    EXPECT_TRUE(t.shouldDraw(resized, false, 3.0 / 60));
    EXPECT_TRUE(t.shouldDraw(resized, false, 4.0 / 60, {3.0f, 0.0f})); // a vibration's shake
}

TEST(DrawThrottle, PlayDrawsEveryFrameThatMovesAndAPauseAtMostThirty) {
    auto moving = [](int i) { return menuWith(std::to_string(i)); };
    DrawThrottle playing;
    EXPECT_EQ(drawsOver(playing, 2.0, false, moving), 120);
    DrawThrottle paused;
    EXPECT_EQ(drawsOver(paused, 2.0, true, moving), 60);
}

TEST(DrawThrottle, InvalidateDrawsTheNextFrame) {
    DrawThrottle t;
    RenderView still = menuWith("PLAY");
    EXPECT_TRUE(t.shouldDraw(still, true, 0.0));
    t.invalidate();
    EXPECT_TRUE(t.shouldDraw(still, true, 0.001));
}

} // namespace
} // namespace gk
