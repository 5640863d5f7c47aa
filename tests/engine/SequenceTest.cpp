#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Starts a sequence at start: waits, notes the clock, and can hide its own object mid-way.
class Timed : public gk::Component {
public:
    float seconds = 1.0f;
    bool hideSelf = false;
    std::vector<double> marks;   // game clock at each resume
    int steps = 0;

    void start() override { startSequence(run()); }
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
    }
};

[[maybe_unused]] const bool registered = gk::Registry::get().add<Timed>("Timed");

} // namespace

TEST(Sequence, WaitCountsGameClockSeconds) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "t", "components": [{"type": "Timed", "seconds": 0.5}]}])");
    world.frames(64);  // just over a second at 60 frames per second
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
