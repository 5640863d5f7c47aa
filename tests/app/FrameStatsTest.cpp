/*
 * Feeds made-up frame times to a FrameStats and checks the readings and text that come out. Times
 * handed to add gather until half a second has passed; only then do fps() and average() change,
 * and lines() and appendTo() show them.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

namespace gk {
namespace {

TEST(FrameStats, AveragesEachPartOverHalfASecond) {
    FrameStats stats;
    EXPECT_EQ(stats.fps(), 0.0);
    // 29 frames of 16 ms stay short of the half second: no reading yet.
    for (int i = 0; i < 29; ++i) stats.add({0.002, 0.001, 0.010, 0.003}, 0.016);
    EXPECT_EQ(stats.fps(), 0.0);
    // Brings the sum to 29 * 0.016 + 0.040 = 0.504 s, so this thirtieth frame closes the reading
    // at about 59.5 fps.
    stats.add({0.004, 0.003, 0.012, 0.005}, 0.040);
    EXPECT_NEAR(stats.fps(), 30.0 / (29 * 0.016 + 0.040), 1e-9);
    EXPECT_NEAR(stats.average().update, (29 * 0.002 + 0.004) / 30.0, 1e-12);
    EXPECT_NEAR(stats.average().physics, (29 * 0.001 + 0.003) / 30.0, 1e-12);
    EXPECT_NEAR(stats.average().draw, (29 * 0.010 + 0.012) / 30.0, 1e-12);
    EXPECT_NEAR(stats.average().swap, (29 * 0.003 + 0.005) / 30.0, 1e-12);

    // The next reading counts only its own frames.
    for (int i = 0; i < 10; ++i) stats.add({0.0, 0.0, 0.1, 0.0}, 0.06);
    EXPECT_NEAR(stats.fps(), 1.0 / 0.06, 1e-9);
    EXPECT_NEAR(stats.average().draw, 0.1, 1e-12);
    EXPECT_EQ(stats.average().update, 0.0);
}

TEST(FrameStats, ShowsTheRateAndTheSplitInMillisecondsAtTheTopLeft) {
    FrameStats stats;
    for (int i = 0; i < 40; ++i) stats.add({0.0005, 0.0002, 0.0121, 0.0031}, 1.0 / 60.0);
    stats.draws = 93;
    std::vector<std::string> lines = stats.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "60 fps  16.7 ms");
    EXPECT_EQ(lines[1], "update 0.5  physics 0.2  draw 12.1  swap 3.1 ms  93 draws");
    std::vector<UiDraw> ui;
    // The rectangle's w is its height and y grows upwards, so y + w is the top edge, which must
    // lie within 20 of the top of 720.
    stats.appendTo(ui, {1280, 720});
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0].kind, UiDraw::Rect);
    EXPECT_LT(ui[0].color.a, 1.0f) << "the game shows through";
    EXPECT_GT(ui[0].rect.y + ui[0].rect.w, 700.0f);
    EXPECT_LT(ui[0].rect.x, 20.0f);
    EXPECT_EQ(ui[1].text, lines[0]);
    EXPECT_GT(ui[1].rect.y, ui[2].rect.y) << "first line on top";
}

} // namespace
} // namespace gk
