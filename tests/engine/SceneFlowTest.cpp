// The scene flow: when a requested load replaces the scene, what a failed load leaves, and a
// background load held at 0.9 until its activation is allowed.

#include "engine/SceneFlow.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

// Writes "Big.json", a scene of many small objects: its reader is busy for a while after it has
// parsed the text, checking each object's keys and component fields.
void writeBigScene(gk::test::TestWorld& world) {
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i)
        big += (i ? ", " : "") + std::string(R"({"id": "o)") + std::to_string(i) +
               R"(", "tag": "Big", "position": [1, 2, 3], "components": [{"type": "Probe", "label": "big"}]})";
    world.write("Big.json", big + "]}");
}

// Runs frames until the reader of `load` has parsed the text and is checking the objects.
void untilCheckingObjects(gk::test::TestWorld& world, const gk::AsyncLoad& load) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (load.progress() < 0.54f && std::chrono::steady_clock::now() < until) {
        world.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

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

// A player who pressed PLAY must see why nothing happens: the error is on screen too, and the
// scene that asked stays and plays on, as it does for a background load that fails.
TEST_F(SceneFlow, AFailedLoadInPlayIsToldOnScreen) {
    engine().loadScene("Broken");
    world.frames(1);
    EXPECT_EQ(active(), "One");
    EXPECT_NE(engine().noticeText().find("The scene cannot be loaded: Broken.json"), std::string::npos)
        << engine().noticeText();
    EXPECT_TRUE(engine().noticeRect().has_value()) << "the notice is shown";
    engine().showNotice("", 0.0f);
    auto load = engine().loadSceneAsync(3);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine().noticeText().empty() && std::chrono::steady_clock::now() < until) world.frames(1);
    EXPECT_NE(engine().noticeText().find("Broken.json"), std::string::npos) << engine().noticeText();
    engine().loadScene("Two");
    world.frames(1);
    EXPECT_EQ(active(), "Two") << "the flow still loads scenes after a failure";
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
    EXPECT_EQ(load.use_count(), 1) << "the flow still holds a dropped load whose reader is done";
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

TEST_F(SceneFlow, ABuildListWithTwoScenesOfOneNameOrAFileOutsideIsRefused) {
    const std::pair<const char*, const char*> lists[] = {
        {R"({"scenes": [{"name": "A", "file": "One.json"}, {"name": "B", "file": "Two.json"}, {"name": "A", "file": "Three.json"}]})",
         "scenes 0 and 2 are both named \"A\""},
        {R"({"scenes": [{"name": "A", "file": "../One.json"}]})", "outside the data folder"},
        {R"({"scenes": [{"name": "A", "file": "/etc/hostname"}]})", "outside the data folder"},
    };
    for (const auto& [list, says] : lists) {
        world.write("build.json", list);
        std::string error;
        EXPECT_FALSE(engine().loadBuildList(error)) << list;
        EXPECT_NE(error.find(says), std::string::npos) << error;
        EXPECT_EQ(engine().buildList().size(), 4u) << "the old list is kept";
    }
    // One file under two names is how the game loads the village by either: still allowed.
    world.write("build.json", R"({"scenes": [{"name": "A", "file": "One.json"}, {"name": "B", "file": "One.json"}]})");
    std::string error;
    EXPECT_TRUE(engine().loadBuildList(error)) << error;
}

// The reader holds the load it fills; once the flow is gone no reader may still be running, or it
// would go on parsing with the process's shared tables while they are torn down.
TEST(SceneFlowReaders, AreDoneWhenTheEngineGoesAway) {
    std::shared_ptr<gk::AsyncLoad> first, second;
    {
        gk::test::TestWorld world;
        world.write("One.json", R"({"objects": [{"id": "one"}]})");
        writeBigScene(world);
        world.build({"One.json", "Big.json"});
        std::string error;
        ASSERT_TRUE(world.start().openScene("One", error)) << error;
        first = world.engine().loadSceneAsync(1);
        second = world.engine().loadSceneAsync(1); // replaces the first while it reads
        second->allowSceneActivation = false;
        untilCheckingObjects(world, *second);
    }
    EXPECT_EQ(first.use_count(), 1) << "a replaced reader outlived the engine";
    EXPECT_EQ(second.use_count(), 1) << "the current reader outlived the engine";
}

// What the soak met: the program ends while a background load is still reading. A reader left
// running touches the loader's tables after exit has freed them; under AddressSanitizer that is a
// report on the reader's thread, often cut short and with exit status 0, as the exit races it.
#if GTEST_HAS_DEATH_TEST // not in the web build: node has no fork
TEST(SceneFlowReadersDeathTest, ExitingDuringABackgroundLoadIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                gk::test::TestWorld world;
                world.write("One.json", R"({"objects": [{"id": "one"}]})");
                writeBigScene(world);
                world.build({"One.json", "Big.json"});
                std::string error;
                if (!world.start().openScene("One", error)) std::_Exit(2);
                auto load = world.engine().loadSceneAsync(1);
                load->allowSceneActivation = false;
                untilCheckingObjects(world, *load);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("Sanitizer")));
}
#endif
