/*
 * Checks which components the engine visits for each per-frame hook, and in what order. Most
 * scenes are built from Probe components, which record each hook as "label:hook" in the static
 * list Probe::calls. A test opens a JSON scene, steps whole frames, and then reads either that
 * record or the engine's own hook lists. The record outlives a scene, so it has to be cleared
 * before the part of a run that is to be judged.
 */
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace gk {
namespace {

using test::Probe;

class Quiet : public Component {
public:
    void start() override {}
    static void describe(Fields<Quiet>&) {}
};
class Ticking : public Component {
public:
    void update() override {}
};
class TickingToo : public Ticking {}; // inherits the override
class Drawing : public Component {
public:
    void lateUpdate() override {}
    void onGui() override {}
    void fixedUpdate() override {}
};

// The result is a set of bits, one per hook, so several overrides combine with |. TickingToo
// declares nothing itself and still reports update, because the override it inherits counts.
TEST(ComponentHooks, AreTheOnesTheClassOrAnAncestorOverrides) {
    EXPECT_EQ(overriddenHooks<Quiet>(), 0u) << "start is not a per-frame hook";
    EXPECT_EQ(overriddenHooks<Ticking>(), kHookUpdate);
    EXPECT_EQ(overriddenHooks<TickingToo>(), kHookUpdate);
    EXPECT_EQ(overriddenHooks<Drawing>(), kHookLateUpdate | kHookOnGui | kHookFixedUpdate);
    EXPECT_EQ(overriddenHooks<Probe>(), kHookUpdate | kHookLateUpdate | kHookFixedUpdate);
}

// Probes on three objects, and a component of a class that overrides no per-frame hook.
const char* kScene = R"([
  {"id": "a", "components": [{"type": "Probe", "label": "a"}]},
  {"id": "b", "components": [{"type": "Probe", "label": "b"}, {"type": "Probe", "label": "b2"}]},
  {"id": "c", "components": [{"type": "Probe", "label": "c"}]},
  {"id": "idle", "components": [{"type": "Camera"}]}
])";

struct HookLists : ::testing::Test {
    void SetUp() override { Probe::calls.clear(); }
    // Reduces the record to the labels that got update, in call order: "b2:update" gives "b2",
    // while "b2:lateUpdate" doesn't match the ending.
    std::vector<std::string> updates() {
        std::vector<std::string> out;
        for (const std::string& c : Probe::calls)
            if (c.ends_with(":update")) out.push_back(c.substr(0, c.find(':')));
        return out;
    }
    test::TestWorld world;
};

TEST_F(HookLists, VisitOnlyTheComponentsThatOverrideAHook) {
    Engine& engine = world.open(kScene);
    world.frames(1);
    const Engine::HookLists& lists = engine.hookLists();
    // The four are a, b, b2 and c.
    EXPECT_EQ(lists.update.size(), 4u) << "the camera has no update";
    EXPECT_EQ(lists.lateUpdate.size(), 4u);
    // The one frame has already run every waiting start, so nobody is left on this list.
    EXPECT_TRUE(lists.unstarted.empty());
    EXPECT_TRUE(lists.sequences.empty());
}

TEST_F(HookLists, KeepSceneOrderAcrossDisablingAndEnabling) {
    world.open(kScene);
    world.frames(1);
    world.component<Probe>("a").setEnabled(false);
    // Hiding the object takes both of its probes, b and b2, out of the updates at once.
    world.object("b").setActive(false);
    Probe::calls.clear();
    world.frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c"}));
    // Brought back in the opposite order, b before a. The expected a, b, b2, c can therefore come
    // only from the scene's order, not from the order of enabling.
    world.object("b").setActive(true);
    world.component<Probe>("a").setEnabled(true);
    Probe::calls.clear();
    world.frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "b2", "c"})) << "back in their places, not at the end";
}

// Hides another object, or disables a component, from its own update.
class Hider : public Component {
public:
    Ref<SceneObject> target;
    bool disableInstead = false;
    // Acts in the middle of the update pass, while the engine is still going through the
    // components, so the target's turn must be checked when it comes.
    void update() override {
        if (disableInstead) target->getComponent<Probe>()->setEnabled(false);
        else target->setActive(false);
    }
    static void describe(Fields<Hider>& f) {
        f.ref("target", &Hider::target);
        f.value("disableInstead", &Hider::disableInstead);
    }
};
// Runs before the tests start and ties the type name "TestHider" in the scene text to the class.
// The variable exists just for that effect.
[[maybe_unused]] const bool hiderRegistered = Registry::get().add<Hider>("TestHider");

TEST_F(HookLists, SkipWhatAnEarlierHookHidOrDisabledInTheSameFrame) {
    for (bool disable : {false, true}) {
        Probe::calls.clear();
        // The hider stands first in the scene, so its update comes before the probe's. Each round
        // builds a new scene with the flag written into its JSON.
        world.open(std::string(R"([
          {"id": "h", "components": [{"type": "TestHider", "target": "c", "disableInstead": )") +
                   (disable ? "true" : "false") + R"(}]},
          {"id": "c", "components": [{"type": "Probe", "label": "c"}]}
        ])");
        world.frames(1);
        // Start still ran, since starts come before the frame's first update, where the hider
        // acts.
        EXPECT_EQ(Probe::count("c:start"), 1);
        EXPECT_EQ(Probe::count("c:update"), 0) << (disable ? "disabled" : "hidden") << " before its turn";
        EXPECT_EQ(Probe::count("c:lateUpdate"), 0);
    }
}

TEST_F(HookLists, StartAndUpdateAComponentAddedWhilePlaying) {
    world.open(kScene);
    world.frames(1);
    Probe::calls.clear();
    // The label is set before the next frame, so start and update are recorded under "late".
    world.object("c").addComponent<Probe>().label = "late";
    world.frames(1);
    EXPECT_EQ(Probe::count("late:start"), 1);
    EXPECT_EQ(Probe::count("late:update"), 1) << "started and updated in its first frame";
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "b2", "c", "late"}));
}

TEST_F(HookLists, ResumeTimedSequencesOnlyWhileTheyRun) {
    Engine& engine = world.open(kScene);
    world.frames(1);
    int resumed = 0;
    // The counter is passed as a parameter and not captured: the lambda is gone after this
    // statement, and a coroutine that resumed later would read its captures from a dead object.
    // The reference parameter is kept in the coroutine's own frame.
    world.component<Probe>("b").startSequence([](int& n) -> Sequence {
        ++n;
        co_await nextFrame();
        ++n;
    }(resumed));
    EXPECT_EQ(engine.hookLists().sequences.size(), 1u);
    world.frames(2);
    // Both halves have run, one on each side of the wait for the next frame.
    EXPECT_EQ(resumed, 2);
    EXPECT_TRUE(engine.hookLists().sequences.empty()) << "off the list once it ended";
}

} // namespace
} // namespace gk
