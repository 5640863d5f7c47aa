// One headless frame of the village with the player walking: the joystick held forward, the
// body moved by the mover, physics steps with their trigger reports, every component. Run:
//   build/bench/village/bench_village

#include "app/Launch.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

void BM_VillageFrameWalking(benchmark::State& state) {
    std::string error;
    auto engine = gk::createEngine(GORRAK_DATA, "", true, nullptr, error);
    if (!engine || !engine->openScene("SampleScene", error)) throw std::runtime_error(error);
    for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
    gk::SceneObject* stick = engine->activeScene()->findWithTag("MobileJoystick");
    gk::SceneObject* player = engine->activeScene()->findWithTag("Player");
    auto* rect = stick->getComponent<gk::RectTransform>();
    gk::vec2 forward = rect->pivotScreen() + gk::vec2(0.0f, rect->screenRect().size.y * 0.45f);
    engine->input().touchDown(0, forward);
    long frames = 0;
    for (auto _ : state) {
        engine->frame(1.0f / 60.0f);
        // Walk back and forth along the street so the player never stops at the fence.
        if (++frames % 600 == 0) player->transform().setPosition(gk::vec3(0.0f, 0.95f, -48.0f));
    }
    state.counters["z"] = player->transform().position().z;
}
BENCHMARK(BM_VillageFrameWalking);

} // namespace

BENCHMARK_MAIN();
