// The scene flow: when a requested load replaces the scene, what a failed load leaves, and a
// background load held at 0.9 until its activation is allowed.

#include "engine/SceneFlow.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using gk::test::Probe;

namespace {

struct SceneFlow : ::testing::Test {
    void SetUp() override {
        Probe::calls.clear();
        world.write("One.json", R"({"objects": [{"id": "one", "components": [{"type": "Probe", "label": "one"}]}]})");
        world.write("Two.json", R"({"objects": [{"id": "two", "components": [{"type": "Probe", "label": "two"}]}]})");
        world.write("Three.json", R"({"objects": [{"id": "three"}]})");
        world.write("Broken.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
        world.build({"One.json", "Two.json", "Three.json", "Broken.json"});
        gk::Engine& engine = world.start();
        std::string error;
        ASSERT_TRUE(engine.openScene("One", error)) << error;
    }
    gk::Engine& engine() { return world.engine(); }
    std::string active() { return engine().activeScene()->name(); }
    // Runs frames until the background load is read (it reads on a thread of its own).
    void untilRead(const gk::AsyncLoad& load) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (load.progress() < 0.9f && std::chrono::steady_clock::now() < until) {
            world.frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    gk::test::TestWorld world;
};

} // namespace

TEST_F(SceneFlow, ARequestedLoadEndsTheOldSceneAtTheEndOfTheFrameAndKeepsTheStore) {
    engine().store().setText("k", "v");
    world.frames(1);
    engine().loadScene("Two");
    EXPECT_EQ(active(), "One") << "a load waits for the end of the frame";
    world.frames(1);
    EXPECT_EQ(active(), "Two");
    EXPECT_EQ(Probe::count("one:onDestroy"), 1);
    EXPECT_EQ(Probe::count("two:awake"), 1);
    EXPECT_EQ(engine().store().getText("k"), "v");
}

TEST_F(SceneFlow, TheLastRequestOfAFrameWinsAndAnUnknownOneIsLoggedAndDropped) {
    engine().loadScene("Two");
    engine().loadScene(2);
    engine().loadScene("Nowhere");
    engine().loadScene(9);
    world.frames(1);
    EXPECT_EQ(active(), "Three");
    EXPECT_EQ(Probe::count("two:awake"), 0);
    EXPECT_TRUE(engine().log().contains("no scene named \"Nowhere\""));
    EXPECT_TRUE(engine().log().contains("no scene with build index 9"));
}

TEST_F(SceneFlow, AFailedLoadLeavesTheSceneRunning) {
    std::string error;
    EXPECT_FALSE(engine().openScene("Broken", error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    engine().loadScene("Broken");
    world.frames(2);
    EXPECT_EQ(active(), "One");
    EXPECT_EQ(Probe::count("one:onDestroy"), 0);
    EXPECT_EQ(Probe::count("one:update"), 2);
}

TEST_F(SceneFlow, ABackgroundLoadHoldsAtNinetyUntilActivationIsAllowed) {
    auto load = engine().loadSceneAsync(1);
    load->allowSceneActivation = false;
    untilRead(*load);
    ASSERT_FLOAT_EQ(load->progress(), 0.9f);
    world.frames(5);
    EXPECT_EQ(active(), "One");
    EXPECT_FALSE(load->isDone());
    load->allowSceneActivation = true;
    world.frames(1);
    EXPECT_EQ(active(), "Two");
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
}

// A background load belongs to the scene that asked for it: a switch to another scene drops it,
// so its parsed scene is not held for the rest of the run nor activated later out of nowhere.
TEST_F(SceneFlow, ASwitchOfSceneDropsABackgroundLoadNotYetActivated) {
    auto load = engine().loadSceneAsync(1);
    load->allowSceneActivation = false;
    untilRead(*load);
    engine().loadScene("Three");
    world.frames(1);
    ASSERT_EQ(active(), "Three");
    load->allowSceneActivation = true;
    world.frames(3);
    EXPECT_EQ(active(), "Three");
    EXPECT_FALSE(load->isDone());
}

TEST_F(SceneFlow, ADamagedBackgroundLoadIsLoggedAndTheSceneStays) {
    auto load = engine().loadSceneAsync(3);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!engine().log().contains("Broken.json") && std::chrono::steady_clock::now() < until) world.frames(1);
    world.frames(1);
    EXPECT_TRUE(engine().log().contains("Broken.json"));
    EXPECT_EQ(active(), "One");
    EXPECT_FALSE(load->isDone());
}

TEST_F(SceneFlow, ABadBuildListIsRefusedAndTheOldOneKept) {
    world.write("build.json", R"({"scenes": [{"name": "Only", "file": "One.json"}, {"name": 3}]})");
    std::string error;
    EXPECT_FALSE(engine().loadBuildList(error));
    EXPECT_NE(error.find("build.json"), std::string::npos) << error;
    ASSERT_EQ(engine().buildList().size(), 4u);
    EXPECT_EQ(engine().buildIndexOf("Three"), 2);
    EXPECT_EQ(engine().buildIndexOf("Only"), -1);
}
