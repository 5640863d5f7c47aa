// Frame time of the renderer on a night village at 1280 x 720.
//
// Needs a display: run it under Xvfb, where Mesa's llvmpipe draws on the CPU:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
// `--screenshot FILE` writes the village as a PNG first, to look at.

#include "bench/render/VillageView.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<gk::SdlWindow> window;
std::unique_ptr<gk::GlRenderer> renderer;
gk::RenderView village;

void setCounters(benchmark::State& state, const gk::RenderView& view) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(view.meshes.size());
    state.counters["draws"] = renderer->lastFrame().drawCalls;
}

// What a player's frame costs: drawing and presenting.
void BM_VillageFrame(benchmark::State& state) {
    for (auto _ : state) {
        renderer->render(village);
        window->swap();
    }
    setCounters(state, village);
}

// Drawing alone, waited for, without the copy to the screen.
void BM_VillageDrawOnly(benchmark::State& state) {
    for (auto _ : state) {
        renderer->render(village);
        glFinish();
    }
    setCounters(state, village);
}

// The same frame with the UI and overlays only: what the menus cost.
void BM_UiOnly(benchmark::State& state) {
    gk::RenderView ui = village;
    ui.meshes.clear();
    ui.lights.clear();
    for (auto _ : state) {
        renderer->render(ui);
        glFinish();
    }
    setCounters(state, ui);
}

// 2,000 separately drawn cubes in front of the camera: a yardstick to compare machines by.
void BM_Cubes2000(benchmark::State& state) {
    gk::RenderView cubes;
    cubes.cameras = village.cameras;
    cubes.lights = village.lights;
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 at{static_cast<float>(i % 50 - 25) * 1.5f, static_cast<float>(i / 50 % 8) * 1.5f, -40.0f + static_cast<float>(i / 400) * 6.0f};
        gk::MeshDraw d;
        d.world = glm::translate(glm::mat4(1.0f), at);
        d.material.color = {0.6f, 0.5f, 0.4f, 1.0f};
        cubes.meshes.push_back(d);
    }
    for (auto _ : state) {
        renderer->render(cubes);
        glFinish();
    }
    setCounters(state, cubes);
}

BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VillageDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UiOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cubes2000)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string takeOption(int& argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        std::string value = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    std::string screenshotPath = takeOption(argc, argv, "--screenshot");
    std::string error;
    gk::WindowDef def;
    def.title = "gorrak render benchmark";
    def.swapInterval = 0;
    window = gk::SdlWindow::open(def, error);
    if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    renderer = gk::GlRenderer::create({}, error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    gk::bench::VillageStats stats;
    village = gk::bench::villageView(&stats);
    std::fprintf(stderr, "bench_render: %s; %d houses, %d fence posts, %d lamps, %zu meshes\n",
                 window->contextDescription().c_str(), stats.houses, stats.fencePosts, stats.lamps, village.meshes.size());
    if (!screenshotPath.empty()) {
        renderer->render(village);
        if (!renderer->screenshot(screenshotPath, error)) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    renderer.reset();
    window.reset();
    return 0;
}
