// One headless frame of the village with the player walking: the joystick held forward, the
// body moved by the mover, physics steps with their trigger reports, every component. Run:
//   build/bench/village/bench_village
// the cost of laying out its interface in drawing order, and the cost of opening the village
// against the menu.

#include "app/Launch.h"
#include "engine/NavWorld.h"
#include "engine/ui/Canvas.h"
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

// The village's interface in drawing order, as the renderer, the event system and the layout
// check take it several times a frame: with no panel open, and with one open, when every part
// of the play screen beside it is left out.
void BM_VillageInterfaceInOrder(benchmark::State& state) {
    std::string error;
    auto engine = gk::createEngine(GORRAK_DATA, "", true, nullptr, error);
    if (!engine || !engine->openScene("SampleScene", error)) throw std::runtime_error(error);
    for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
    gk::Scene& scene = *engine->activeScene();
    if (state.range(0)) {
        gk::SceneObject* panel = scene.findById("rateUs");
        if (!panel) throw std::runtime_error("no rate prompt \"rateUs\"");
        panel->setActive(true);
    }
    size_t drawn = 0;
    for (auto _ : state) {
        auto graphics = gk::Canvas::graphicsInOrder(scene);
        drawn = graphics.size();
        benchmark::DoNotOptimize(graphics.data());
    }
    state.counters["graphics"] = static_cast<double>(drawn);
}
BENCHMARK(BM_VillageInterfaceInOrder)->Arg(0)->Arg(1);

// Opening a scene as the game does on a load: reading its file, creating and waking its objects,
// and the navigation mesh, which comes from the bake after the first run. The bake folder is
// the one the game uses beside the build, warmed before timing.
void openRepeatedly(benchmark::State& state, const char* scene, bool baked) {
    std::string error;
    auto engine = gk::createEngine(GORRAK_DATA, "", true, nullptr, error);
    if (!engine) throw std::runtime_error(error);
    if (!baked) engine->nav().setCacheFolder({});
    if (!engine->openScene(scene, error)) throw std::runtime_error(error);
    for (auto _ : state) {
        if (!engine->openScene(scene, error)) throw std::runtime_error(error);
    }
    state.counters["objects"] = static_cast<double>(engine->activeScene()->objects().size());
    state.counters["baked"] = engine->nav().lastSource() == gk::NavWorld::Source::Baked;
}

void BM_OpenMenu(benchmark::State& state) { openRepeatedly(state, "Menu", true); }
void BM_OpenVillage(benchmark::State& state) { openRepeatedly(state, "SampleScene", true); }
// What the first run of a build pays, and every run did before the bake.
void BM_OpenVillageBuildingTheMesh(benchmark::State& state) { openRepeatedly(state, "SampleScene", false); }
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenVillage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenVillageBuildingTheMesh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
