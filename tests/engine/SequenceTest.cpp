#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Starts a sequence at start: waits, notes the clock, and can hide its own object mid-way.
class Timed : public gk::Component {
public:
    float seconds = 1.0f;
    bool hideSelf = false;
    bool onAwake = false;      // start the sequence when loaded rather than in the first frame
    std::vector<double> marks; // game clock at each resume
    int steps = 0;

    void awake() override {
        if (onAwake) startSequence(run());
    }
    void start() override {
        if (!onAwake) startSequence(run());
    }
    gk::Sequence run() {
        for (;;) {
            co_await gk::wait(seconds);
            marks.push_back(time().time);
            if (hideSelf) object().setActive(false);
            ++steps;
        }
    }
    static void describe(gk::Fields<Timed>& f) {
        f.value("seconds", &Timed::seconds);
        f.value("hideSelf", &Timed::hideSelf);
        f.value("onAwake", &Timed::onAwake);
    }
};

[[maybe_unused]] const bool registered = gk::Registry::get().add<Timed>("Timed");

} // namespace

TEST(Sequence, WaitCountsGameClockSeconds) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.5}]}])");
    world.frames(64); // just over a second at 60 frames per second
    auto& t = world.component<Timed>("t");
    ASSERT_EQ(t.marks.size(), 2u);
    // Started in the first frame (clock 1/60): resumes in the first frame at or past the mark.
    EXPECT_GE(t.marks[0], 0.5 + 1.0 / 60 - 1e-6);
    EXPECT_LT(t.marks[0], 0.5 + 2.0 / 60);
    EXPECT_NEAR(t.marks[1] - t.marks[0], 0.5, 1.0 / 60 + 1e-6);
}

TEST(Sequence, StopsWhileTimeScaleIsZero) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.25}]}])");
    world.frames(1);
    engine.time().timeScale = 0.0f;
    world.frames(120);
    EXPECT_TRUE(world.component<Timed>("t").marks.empty());
    engine.time().timeScale = 1.0f;
    world.frames(20);
    EXPECT_EQ(world.component<Timed>("t").marks.size(), 1u);
}

TEST(Sequence, EndsWhenItsObjectIsHiddenEvenFromInsideItself) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.1, "hideSelf": true}]}])");
    world.frames(30);
    auto& t = world.component<Timed>("t");
    EXPECT_EQ(t.steps, 1) << "the sequence finished its step, then ended";
    EXPECT_FALSE(t.hasSequences());
    world.object("t").setActive(true);
    world.frames(30);
    EXPECT_EQ(t.steps, 1) << "showing the object again does not revive the ended sequence";
}

namespace {

// Notes the order of its update, its sequence's steps and its late update.
class Stepper : public gk::Component {
public:
    static inline std::vector<std::string> order;
    void start() override { startSequence(run()); }
    void update() override { order.push_back("update"); }
    void lateUpdate() override { order.push_back("late"); }
    gk::Sequence run() {
        order.push_back("first"); // runs at once, inside start
        for (;;) {
            co_await gk::nextFrame();
            order.push_back("step");
        }
    }
    static void describe(gk::Fields<Stepper>&) {}
};

[[maybe_unused]] const bool stepperRegistered = gk::Registry::get().add<Stepper>("Stepper");

} // namespace

TEST(Sequence, NextFrameResumesAfterUpdateAndBeforeLateUpdateOncePerFrame) {
    Stepper::order.clear();
    gk::test::TestWorld world;
    world.open(R"([{"id": "s", "components": [{"type": "Stepper"}]}])");
    world.frames(3);
    EXPECT_EQ(Stepper::order, (std::vector<std::string>{"first", "update", "late", "update", "step", "late", "update",
                                                        "step", "late"}));
}

TEST(Sequence, EachEngineWaitsOnItsOwnClock) {
    gk::test::TestWorld first;
    first.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.5}]}])");
    first.frames(120); // two seconds on the first engine's clock
    // Started while loading, between frames of the first engine: half a second of its own.
    gk::test::TestWorld second;
    second.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.5, "onAwake": true}]}])");
    for (int i = 0; i < 40; ++i) {
        second.frames(1);
        first.frames(1);
    }
    auto& t = second.component<Timed>("t");
    ASSERT_EQ(t.marks.size(), 1u);
    EXPECT_NEAR(t.marks[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(first.component<Timed>("t").marks.size(), 5u);
}
