#include "progress/HelpPanel.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A board, one control and as many lights as asked for; the other five controls point at the
// same object so the board's own steps are what the test sees.
std::string scene(int lights) {
    std::string list, objects;
    for (int i = 0; i < lights; ++i) {
        list += (i ? ", " : "") + std::string("\"l") + std::to_string(i) + "\"";
        objects += R"(, {"id": "l)" + std::to_string(i) + R"(", "active": false})";
    }
    return R"([{"id": "board", "active": false}, {"id": "stick"},
      {"id": "help", "components": [{"type": "HelpPanel", "InfoBoard": "board", "Control1": "stick", "Control2": "stick",
        "Control3": "stick", "Control4": "stick", "Control5": "stick", "Control6": "stick", "lights": [)" +
           list + "]}]}" + objects + "]";
}

} // namespace

TEST(HelpPanel, FewerThanEightLightsStopAtTheFirstMissingOne) {
    gk::test::TestWorld world;
    world.open(scene(5));
    gk::HelpPanel& help = world.component<gk::HelpPanel>("help");
    // Called as a button would, inside the engine's guard.
    help.invoke(*help.type().handler("Boardon"), gk::Value());
    EXPECT_FLOAT_EQ(world.engine().time().timeScale, 0.0f);
    help.invoke(*help.type().handler("Boardon"), gk::Value());
    // The second open resumed the pause the first one took; board and controls were switched
    // before the lights, and the five lights there are were shown.
    EXPECT_FLOAT_EQ(world.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(world.object("board").activeSelf());
    EXPECT_FALSE(world.object("stick").activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(world.object("l" + std::to_string(i)).activeSelf()) << i;
    EXPECT_TRUE(world.engine().log().contains("lights[5]"));
    help.invoke(*help.type().handler("Boardoff"), gk::Value());
    EXPECT_FALSE(world.object("board").activeSelf());
    EXPECT_TRUE(world.object("stick").activeSelf());
    EXPECT_FALSE(world.object("l4").activeSelf());
}
