// The trace line that the desktop's --trace and the page's ?trace print: the real-time window
// test reads the player's place right after the frame count, the browser test and the window
// soak find each figure after its name.

#include "app/Frame.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The word after `name`, or "" when the line has no `name`.
std::string after(const std::vector<std::string>& w, const std::string& name) {
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == name) return w[i + 1];
    return {};
}

TEST(TraceLine, NamesTheSceneClockFramePlayerTimeScaleAndAcceleration) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "Player", "position": [1.5, 1, -44.25], "rotation": [0, 90, 0]}])");
    world.frames(3);
    world.engine().input().setAcceleration({0.25f, -1.0f, 0.0f});
    std::vector<std::string> w = words(gk::traceLine(world.engine()));
    ASSERT_GE(w.size(), 12u);
    // The fixed order the real-time test reads: scene, clock, frame, then the player's place.
    EXPECT_EQ(w[0], "trace:");
    EXPECT_EQ(w[1], "scene");
    EXPECT_EQ(w[2], "Test");
    EXPECT_EQ(w[3], "clock");
    EXPECT_EQ(w[5], "frame");
    EXPECT_EQ(w[6], "3");
    EXPECT_EQ(w[7], "player");
    EXPECT_EQ(w[8], "1.50");
    EXPECT_EQ(w[9], "1.00");
    EXPECT_EQ(w[10], "-44.25");
    EXPECT_EQ(std::stof(after(w, "yaw")), 90.0f);
    EXPECT_EQ(after(w, "timescale"), "1.00");
    EXPECT_EQ(after(w, "accel"), "0.25");
}

TEST(TraceLine, LeavesThePlayerOutOfASceneWithout) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "lamp"}])");
    std::vector<std::string> w = words(gk::traceLine(world.engine()));
    EXPECT_EQ(after(w, "scene"), "Test");
    EXPECT_EQ(after(w, "player"), "");
    EXPECT_EQ(after(w, "accel"), "0.00") << "the phone at rest";
}

} // namespace
