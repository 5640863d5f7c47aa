// Cost of a physics step with its reports as the number of trigger volumes grows, and of one
// move of the character mover.

#include "platform/physics_bullet/BulletPhysics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace gk;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 3.0f; // metres between trigger volumes

BodyId box(PhysicsBackend& world, glm::vec3 position, glm::vec3 size, Motion motion, bool trigger) {
    BodyDef def;
    def.shape.kind = ShapeKind::Box;
    def.shape.size = size;
    def.motion = motion;
    def.isTrigger = trigger;
    def.position = position;
    return world.createBody(def);
}

// A floor, `triggers` volumes on a square grid at a fixed spacing (so a walker meets the same
// number of them whatever the count), a character walking a circle among the first ones and a
// few dynamic balls rolling there.
struct Level {
    std::unique_ptr<PhysicsBackend> world = createBulletPhysics();
    BodyId character = kNoBody;
    std::vector<BodyId> balls;
    float angle = 0;
    int steps = 0;

    explicit Level(int triggers) {
        box(*world, {0, -0.5f, 0}, {2000, 1, 2000}, Motion::Static, false);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(triggers))));
        for (int i = 0; i < triggers; ++i) {
            const glm::vec3 at{(i % side) * kSpacing, 1.0f, (i / side) * kSpacing};
            box(*world, at, {1.5f, 2, 1.5f}, Motion::Static, true);
        }
        CharacterDef def;
        def.position = {4.5f, 0.92f, 0.5f};
        character = world->createCharacter(def);
        for (int i = 0; i < 5; ++i) {
            BodyDef ball;
            ball.shape.kind = ShapeKind::Sphere;
            ball.shape.radius = 0.3f;
            ball.motion = Motion::Dynamic;
            ball.position = {1.5f + i * 1.2f, 0.3f, 4.5f};
            balls.push_back(world->createBody(ball));
        }
    }

    void walk() {
        angle += 2.0f * kStep / 4.0f; // 2 m/s on a circle of radius 4
        const glm::vec3 velocity{-std::sin(angle) * 2.0f, -1.0f, std::cos(angle) * 2.0f};
        world->moveCharacter(character, velocity * kStep);
    }

    // Keeps the balls rolling so they never fall asleep.
    void kick() {
        if (steps++ % 100 != 0) return;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const float a = angle + static_cast<float>(i);
            world->setPose(balls[i], {4.5f + 3 * std::cos(a), 0.3f, 4.5f + 3 * std::sin(a)}, {1, 0, 0, 0});
            world->setVelocity(balls[i], {2 * std::sin(a), 0, -2 * std::cos(a)});
        }
    }
};

void BM_StepWithTriggers(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    std::vector<ContactEvent> events;
    for (int i = 0; i < 50; ++i) {
        level.walk();
        level.world->step(kStep, events);
    }
    long tests = 0;
    long reports = 0;
    for (auto _ : state) {
        level.kick();
        level.walk();
        events.clear();
        // Only the step is timed: the walk before it is measured by BM_MoveCharacter.
        const auto begin = std::chrono::steady_clock::now();
        level.world->step(kStep, events);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(events.data());
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        tests += lastStepStats(*level.world).triggerTests;
        reports += static_cast<long>(events.size());
    }
    state.counters["tests/step"] = benchmark::Counter(static_cast<double>(tests), benchmark::Counter::kAvgIterations);
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepWithTriggers)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One move of the mover alone: walking a circle on a floor among walls and steps.
void BM_MoveCharacter(benchmark::State& state) {
    auto world = createBulletPhysics();
    box(*world, {0, -0.5f, 0}, {100, 1, 100}, Motion::Static, false);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785f;
        box(*world, {5 * std::cos(a), 0.15f, 5 * std::sin(a)}, {1, 0.3f, 1}, Motion::Static, false);
        box(*world, {7 * std::cos(a), 1.5f, 7 * std::sin(a)}, {1, 3, 1}, Motion::Static, false);
    }
    CharacterDef def;
    def.position = {5, 0.92f, 0};
    const BodyId character = world->createCharacter(def);
    float angle = 0;
    for (auto _ : state) {
        angle += 2.0f / 60.0f / 5.0f;
        const glm::vec3 motion = glm::vec3{-std::sin(angle) * 2.0f, -1.0f, std::cos(angle) * 2.0f} / 60.0f;
        benchmark::DoNotOptimize(world->moveCharacter(character, motion));
    }
}
BENCHMARK(BM_MoveCharacter)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
