// One headless frame of the game scene: physics steps with their reports, input, every
// component's hooks, the camera and interface passes, the store flush. Run:
//   build/bench/frame/bench_frame
// The second benchmark also fills the frame's picture, as a window run does.

#include "app/Launch.h"
#include "engine/Math.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

std::unique_ptr<gk::Engine> village(bool wantView) {
    std::string error;
    auto engine = gk::createEngine(GORRAK_DATA, "", true, nullptr, error);
    if (!engine || !engine->openScene("SampleScene", error)) throw std::runtime_error(error);
    engine->wantView = wantView;
    for (int i = 0; i < 10; ++i) engine->frame(1.0f / 60.0f);
    return engine;
}

void BM_GameSceneFrame(benchmark::State& state) {
    auto engine = village(false);
    for (auto _ : state) engine->frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(engine->activeScene()->objects().size());
}
BENCHMARK(BM_GameSceneFrame);

void BM_GameSceneFrameWithPicture(benchmark::State& state) {
    auto engine = village(true);
    for (auto _ : state) engine->frame(1.0f / 60.0f);
    state.counters["meshes"] = static_cast<double>(engine->view().meshes.size());
}
BENCHMARK(BM_GameSceneFrameWithPicture);

} // namespace

BENCHMARK_MAIN();
