// What a component costs a frame: one that overrides no per-frame hook, one with an update, and
// raw virtual calls through pointers for comparison (to the same components, and to small
// objects side by side in memory), all in one run. Run:
//   build/bench/dispatch/bench_dispatch
// Each engine benchmark reports ns_per_component: the frame with 1,000 such components less the
// same engine's frame with none, over 1,000.

#include "engine/Engine.h"
#include "engine/Registry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace gk {
namespace {

constexpr int kComponents = 1000;

// Overrides nothing the engine calls every frame: a component made of fields and handlers.
class BenchIdle : public Component {
public:
    int value = 0;
    static void describe(Fields<BenchIdle>& f) { f.value("value", &BenchIdle::value); }
};

class BenchUpdating : public Component {
public:
    int ticks = 0;
    void update() override { ++ticks; }
    static void describe(Fields<BenchUpdating>& f) { f.value("ticks", &BenchUpdating::ticks); }
};

[[maybe_unused]] const bool registered =
    Registry::get().add<BenchIdle>("BenchIdle") && Registry::get().add<BenchUpdating>("BenchUpdating");

// An engine on a scene of `count` objects, each with one component of `type`.
std::unique_ptr<Engine> engineWith(const std::string& type, int count) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("gorrak-dispatch-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Bench", "file": "Bench.json"}]})";
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) +
                   R"(", "components": [{"type": ")" + type + R"("}]})";
    std::ofstream(dir / "Bench.json") << "{\"objects\": [" << objects << "]}";
    EngineSetup setup;
    setup.dataDir = dir.string();
    auto engine = std::make_unique<Engine>(std::move(setup));
    std::string error;
    if (!engine->loadBuildList(error) || !engine->openScene(0, error)) throw std::runtime_error(error);
    std::filesystem::remove_all(dir);
    for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f); // every start done
    return engine;
}

double secondsPerFrame(Engine& engine, int frames) {
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / frames;
}

void measureEngine(benchmark::State& state, const char* type) {
    auto empty = engineWith(type, 0);
    auto full = engineWith(type, kComponents);
    for (auto _ : state) full->frame(1.0f / 60.0f);
    // Measured after the timed loop, side by side, so both see the same machine.
    double base = secondsPerFrame(*empty, 20000), with = secondsPerFrame(*full, 20000);
    state.counters["ns_per_component"] = (with - base) * 1e9 / kComponents;
}

void BM_FrameWithIdleComponents(benchmark::State& state) { measureEngine(state, "BenchIdle"); }
void BM_FrameWithUpdatingComponents(benchmark::State& state) { measureEngine(state, "BenchUpdating"); }

// The smallest yardstick: 16-byte objects allocated one after another, updated through a pointer.
struct Base {
    virtual ~Base() = default;
    virtual void update() = 0;
};
struct Ticker : Base {
    int ticks = 0;
    void update() override { ++ticks; }
};

void BM_RawVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> owned;
    std::vector<Base*> list;
    for (int i = 0; i < kComponents; ++i) {
        owned.push_back(std::make_unique<Ticker>());
        list.push_back(owned.back().get());
    }
    auto pass = [&] {
        for (Base* b : list) b->update();
        benchmark::ClobberMemory();
    };
    for (auto _ : state) pass();
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) pass();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["ns_per_component"] = seconds * 1e9 / (20000.0 * kComponents);
}

// The same virtual update called straight through pointers to the engine's own 1,000
// components: what a frame's update dispatch would cost with no engine around it at all.
void BM_RawVirtualCallsOnTheComponents(benchmark::State& state) {
    auto engine = engineWith("BenchUpdating", kComponents);
    std::vector<Component*> list;
    for (const auto& o : engine->activeScene()->objects())
        for (const auto& c : o->components()) list.push_back(c.get());
    auto pass = [&] {
        for (Component* c : list) c->update();
        benchmark::ClobberMemory();
    };
    for (auto _ : state) pass();
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) pass();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["ns_per_component"] = seconds * 1e9 / (20000.0 * kComponents);
}

BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawVirtualCallsOnTheComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithUpdatingComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawVirtualCalls)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gk

BENCHMARK_MAIN();
