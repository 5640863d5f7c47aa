/*
 * Checks the order of a component's life, from awake to onDestroy, and what happens when its code
 * fails or is called too late. Probe components record their hooks in the static Probe::calls, and
 * the tests compare that record after opening a scene, stepping frames, or hiding, showing and
 * destroying objects. Handlers and service reports run inside a guard that turns an exception into
 * one logged error, so the later tests read the engine's log as well.
 */
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using gk::test::Probe;

namespace {

struct Lifecycle : ::testing::Test {
    // The record is static and would otherwise still hold the hooks of the test before.
    void SetUp() override { Probe::calls.clear(); }
    gk::test::TestWorld world;
};

const char* kTwoProbes = R"([
  {"id": "a", "components": [{"type": "Probe", "label": "a"}]},
  {"id": "b", "active": false, "components": [{"type": "Probe", "label": "b"}]}
])";

} // namespace

TEST_F(Lifecycle, AwakeAndEnableAtLoadStartBeforeFirstUpdate) {
    world.open(kTwoProbes);
    // Opening the scene runs awake and onEnable right away, while start waits for the first frame.
    // The comparison is of the whole list, so it also shows that hidden b got nothing.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"a:awake", "a:onEnable"}));
    world.frames(1);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"a:awake", "a:onEnable", "a:start", "a:update", "a:lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNoHooksUntilShown) {
    world.open(kTwoProbes);
    world.frames(3);
    EXPECT_EQ(Probe::count("b:awake"), 0);
    EXPECT_EQ(Probe::count("b:update"), 0);
    world.object("b").setActive(true);
    // Showing the object runs awake and onEnable inside the call itself. Its start comes with the
    // next frame.
    EXPECT_EQ(Probe::count("b:awake"), 1);
    EXPECT_EQ(Probe::count("b:onEnable"), 1);
    world.frames(1);
    EXPECT_EQ(Probe::count("b:start"), 1);
    // Hidden and shown again with no frame between: onDisable and a second onEnable still run, so
    // each change takes effect at once.
    world.object("b").setActive(false);
    world.object("b").setActive(true);
    world.frames(1);
    EXPECT_EQ(Probe::count("b:awake"), 1) << "awake runs once";
    EXPECT_EQ(Probe::count("b:start"), 1) << "start runs once";
    EXPECT_EQ(Probe::count("b:onEnable"), 2);
    EXPECT_EQ(Probe::count("b:onDisable"), 1);
}

TEST_F(Lifecycle, ChildOfHiddenParentIsInactiveInHierarchy) {
    world.open(R"([
      {"id": "parent", "active": false},
      {"id": "child", "parent": "parent", "components": [{"type": "Probe", "label": "child"}]}
    ])");
    world.frames(1);
    // The child's own flag stays true under a hidden parent. Whether it gets hooks depends on the
    // whole chain above it.
    EXPECT_TRUE(world.object("child").activeSelf());
    EXPECT_FALSE(world.object("child").activeInHierarchy());
    EXPECT_TRUE(Probe::calls.empty());
    world.object("parent").setActive(true);
    EXPECT_EQ(Probe::count("child:awake"), 1);
}

TEST_F(Lifecycle, DestroyedObjectGetsNoHooksAndItsHandlesReadDead) {
    world.open(kTwoProbes);
    world.frames(1);
    // Taken before the object goes, because the handle is what must notice the loss.
    gk::Ref<gk::SceneObject> handle = world.object("a").ref();
    world.engine().activeScene()->destroy(world.object("a"));
    EXPECT_FALSE(handle.alive());
    // Without this check, size() - 2 would wrap round to a huge index if the record were too
    // short.
    ASSERT_GE(Probe::calls.size(), 2u);
    EXPECT_EQ(Probe::calls[Probe::calls.size() - 2], "a:onDisable") << "leaving, it is disabled first";
    EXPECT_EQ(Probe::calls.back(), "a:onDestroy");
    Probe::calls.clear();
    world.frames(2);
    EXPECT_TRUE(Probe::calls.empty());
    EXPECT_EQ(world.engine().activeScene()->findById("a"), nullptr);
    // Going through a dead handle throws instead of reaching an object that is no longer there.
    EXPECT_THROW(handle->setActive(true), gk::MissingReference);
}

TEST_F(Lifecycle, EmptyReferenceEndsHandlerWithOneLoggedErrorAndFrameGoesOn) {
    world.open(R"([{"id": "p", "name": "Lonely", "components": [{"type": "Probe", "label": "p"}]}])");
    world.frames(1);
    Probe& p = world.component<Probe>("p");
    const gk::HandlerInfo* touch = p.type().handler("Touch");
    // The handler throws at its empty reference and invoke catches it, so the test itself goes on.
    // The error must name the object, the type with its handler, and the reference that was empty.
    p.invoke(*touch, gk::Value());
    EXPECT_EQ(Probe::count("p:touched"), 0) << "the step after the empty reference did not run";
    ASSERT_EQ(world.engine().log().count(gk::LogLevel::Error), 1);
    const std::string& line = world.engine().log().lines().back().text;
    EXPECT_NE(line.find("Lonely"), std::string::npos) << line;
    EXPECT_NE(line.find("Probe.Touch"), std::string::npos) << line;
    EXPECT_NE(line.find("other"), std::string::npos) << line;
    // The second update shows that a failed handler doesn't take the component out of the frames
    // that follow.
    world.frames(1);
    EXPECT_EQ(Probe::count("p:update"), 2);
}

// A service's report (an ad's events) reaches its component inside the guard, as a hook does.
TEST_F(Lifecycle, ServiceReportRunsInsideTheGuardUnderItsName) {
    world.open(R"([{"id": "p", "name": "Listener", "components": [{"type": "Probe", "label": "p"}]}])");
    Probe& p = world.component<Probe>("p");
    std::string got;
    // The report wraps the callback together with a name. That name has no registered handler
    // behind it and serves to mark the log line if the callback throws.
    auto onLoaded = p.report<const std::string&>("HandleLoaded", [&](const std::string& unit) { got = unit; });
    // An ordinary runtime_error, not the engine's own MissingReference, so the guard has to catch
    // standard exceptions too.
    auto onFailed = p.report("HandleFailed", [] { throw std::runtime_error("no video"); });
    onLoaded("rewarded");
    EXPECT_EQ(got, "rewarded");
    onFailed();
    ASSERT_EQ(world.engine().log().count(gk::LogLevel::Error), 1);
    const std::string& line = world.engine().log().lines().back().text;
    EXPECT_NE(line.find("Listener"), std::string::npos) << line;
    EXPECT_NE(line.find("HandleFailed"), std::string::npos) << line;
    world.frames(1);
    EXPECT_EQ(Probe::count("p:update"), 1) << "the frame goes on";
}

TEST_F(Lifecycle, ServiceReportAfterItsObjectWentReachesNothing) {
    world.open(R"([{"id": "p", "components": [{"type": "Probe", "label": "p"}]}])");
    int reached = 0;
    // The wrapped callback outlives its component, as a service may answer long after the object
    // has gone.
    auto onClosed = world.component<Probe>("p").report("HandleClosed", [&] { ++reached; });
    world.engine().activeScene()->destroy(world.object("p"));
    world.frames(1);
    onClosed();
    EXPECT_EQ(reached, 0);
    // A report that comes too late is dropped silently and isn't counted as an error.
    EXPECT_EQ(world.engine().log().count(gk::LogLevel::Error), 0);
}
