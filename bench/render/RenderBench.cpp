// Frame time of the renderer on a night village at 1280 x 720.
//
// Needs a display: run it under Xvfb, where Mesa's llvmpipe draws on the CPU:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
// `--screenshot FILE.png` writes the village at each quality level first, as FILE-q0.png to
// FILE-q4.png, the game's village as FILE-game-q0.png to FILE-game-q4.png and its explosion as
// FILE-explosion-q0.png to FILE-explosion-q4.png, to look at. The village frame is measured at each level (the argument). On a
// busy machine, `--frames N --level L` draws a fixed number of frames and stops, for `perf stat`;
// under callgrind only those frames are counted (after two that compile the shaders), which gives
// a figure no other load on the machine can change:
//   valgrind --tool=callgrind --smc-check=all --instr-atstart=no --callgrind-out-file=/dev/null
//       build/bench/render/bench_render --frames 4 --level 2      ("Collected" / 4 a frame)
// and `--without meshes,ui` leaves those parts of the frame out, to see what each costs;
// `--game` counts the game's village, `--explosion` adds the explosion.

#include "app/Launch.h"
#include "bench/render/VillageView.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/Frame.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

std::unique_ptr<gk::SdlWindow> window;
std::unique_ptr<gk::GlRenderer> renderer;
gk::RenderView village;
gk::RenderView gameVillage; // the game's own village as a player first sees it, the offer declined

// CPU time of the whole process (llvmpipe's threads included), seconds: on a shared machine the
// work a frame takes varies far less than its wall time.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// How many times over the sprites (see-through quads and glows) cover the scene's picture: the
// sum of their squares on screen, cut to its edges, over its area. What their fill costs.
double spriteOverdraw(const gk::RenderView& view) {
    if (view.cameras.empty()) return 0.0;
    const gk::CameraView& camera = view.cameras.front();
    float aspect = static_cast<float>(view.screen.x) / static_cast<float>(view.screen.y);
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    double covered = 0.0;
    for (const gk::MeshDraw& d : view.meshes) {
        if (!gk::drawnAsSprite(d)) continue;
        glm::vec4 eye = camera.view * glm::vec4(glm::vec3(d.world[3]), 1.0f);
        if (eye.z <= 0.05f) continue;
        // Half the quad's side (its bounds reach its corners), or the sphere's radius.
        float extent = gk::boundsRadius(d) * (d.mesh == gk::MeshKind::Quad ? 0.70710678f : 1.0f);
        float half = extent / (eye.z * tanHalf); // in units of half the screen's height
        float x = eye.x / (eye.z * tanHalf), y = eye.y / (eye.z * tanHalf);
        float w = std::max(0.0f, std::min(x + half, aspect) - std::max(x - half, -aspect));
        float h = std::max(0.0f, std::min(y + half, 1.0f) - std::max(y - half, -1.0f));
        covered += static_cast<double>(w * h);
    }
    return covered / (4.0 * static_cast<double>(aspect));
}

void setCounters(benchmark::State& state, const gk::RenderView& view, double cpuSeconds = 0.0) {
    if (cpuSeconds > 0.0)
        state.counters["work_ms"] =
            cpuSeconds * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(view.meshes.size());
    state.counters["draws"] = renderer->lastFrame().drawCalls;
    state.counters["baked"] = renderer->lastFrame().bakedMeshes;
    state.counters["sprite_overdraw"] = spriteOverdraw(view);
}

gk::RenderView atQuality(const gk::RenderView& view, int level) {
    gk::RenderView v = view;
    v.quality = gk::renderQuality(level);
    return v;
}

// What a player's frame of `view` costs: drawing and presenting, after one warm-up frame.
void presentedFrames(benchmark::State& state, const gk::RenderView& v) {
    renderer->render(v);
    double start = processSeconds();
    for (auto _ : state) {
        renderer->render(v);
        window->swap();
    }
    setCounters(state, v, processSeconds() - start);
}

// What a player's frame costs at a quality level.
void BM_VillageFrame(benchmark::State& state) {
    presentedFrames(state, atQuality(village, static_cast<int>(state.range(0))));
}

// The game's village at a quality level: the scene file's houses, lamps and interface, as the
// engine hands them to the renderer on the player's first steps into the street.
void BM_GameVillageFrame(benchmark::State& state) {
    presentedFrames(state, atQuality(gameVillage, static_cast<int>(state.range(0))));
}

// Drawing alone at the highest level, waited for, without the copy to the screen.
void BM_VillageDrawOnly(benchmark::State& state) {
    gk::RenderView v = atQuality(village, gk::kQualityLevels - 1);
    for (auto _ : state) {
        renderer->render(v);
        glFinish();
    }
    setCounters(state, v);
}

// The village with static batching on: what merging the meshes that stay put costs or saves.
void BM_VillageBatched(benchmark::State& state) {
    gk::RenderView v = atQuality(village, static_cast<int>(state.range(0)));
    renderer->setStaticBatching(true);
    renderer->render(v); // bakes the batches, as the first frame of a scene does
    double start = processSeconds();
    for (auto _ : state) {
        renderer->render(v);
        window->swap();
    }
    setCounters(state, v, processSeconds() - start);
    renderer->setStaticBatching(false);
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

// The village with the rocks blowing up 4 m before the eye, a third of a second in: the soft
// quads of the fireball adding their light, the smoke blended over them, debris and sparks, in
// the numbers and sizes of scenes/prefabs/Rocks.json. What the explosion adds to a frame.
gk::RenderView withExplosion(const gk::RenderView& view) {
    gk::RenderView v = view;
    glm::mat4 eye = glm::inverse(v.cameras.at(0).view);
    glm::vec3 at = glm::vec3(eye[3]) + glm::normalize(glm::vec3(eye[2])) * 4.0f;
    glm::mat4 facing = glm::mat4(glm::mat3(eye));
    auto particle = [&](gk::MeshKind kind, glm::vec3 offset, float size, glm::vec4 colour, float glow, bool additive) {
        gk::MeshDraw d;
        d.mesh = kind;
        d.world = glm::scale(
            glm::translate(glm::mat4(1.0f), at + offset) * (kind == gk::MeshKind::Quad ? facing : glm::mat4(1.0f)),
            glm::vec3(size));
        d.material = gk::Material{colour, glm::vec3(colour) * glow, kind == gk::MeshKind::Quad ? "puff" : "", additive};
        v.meshes.push_back(d);
    };
    // A fixed scatter, so every run draws the same cloud.
    auto spot = [](int i, float r) {
        float a = static_cast<float>(i) * 2.39996f, h = static_cast<float>(i % 7) / 7.0f;
        return glm::vec3(std::cos(a) * r * h, r * (0.2f + h), std::sin(a) * r * h);
    };
    // The rock fall's busiest moment (scenes/prefabs/Rocks.json), a little over: the hot core, the
    // fireball's puffs drawn over what lies behind them with their own glow, and the smoke.
    for (int i = 0; i < 3; ++i) particle(gk::MeshKind::Quad, spot(i, 0.5f), 3.5f, {1, 0.8f, 0.5f, 0.7f}, 4.0f, true);
    for (int i = 0; i < 10; ++i) particle(gk::MeshKind::Quad, spot(i, 1.8f), 2.5f, {1, 0.62f, 0.2f, 0.8f}, 6.0f, false);
    for (int i = 0; i < 8; ++i)
        particle(gk::MeshKind::Quad, spot(i, 1.5f) + glm::vec3(0, 1, 0), 3.2f, {0.1f, 0.09f, 0.085f, 0.9f}, 0.0f,
                 false);
    for (int i = 0; i < 24; ++i)
        particle(gk::MeshKind::Box, spot(i, 3.0f), 0.25f, {0.24f, 0.22f, 0.2f, 1}, 0.0f, false);
    for (int i = 0; i < 24; ++i)
        particle(gk::MeshKind::Sphere, spot(i + 3, 2.5f), 0.08f, {1, 0.72f, 0.25f, 0.9f}, 3.0f, true);
    gk::LightView blaze;
    blaze.position = at + glm::vec3(0, 1.5f, 0);
    blaze.color = glm::vec3(1, 0.62f, 0.28f) * 4.0f;
    blaze.range = 45.0f;
    v.lights.push_back(blaze);
    return v;
}

void BM_ExplosionFrame(benchmark::State& state) {
    presentedFrames(state, atQuality(withExplosion(village), static_cast<int>(state.range(0))));
}

// The same explosion in the game's own village, as a player sees it blow up.
void BM_GameExplosionFrame(benchmark::State& state) {
    presentedFrames(state, atQuality(withExplosion(gameVillage), static_cast<int>(state.range(0))));
}

// 2,000 separately drawn cubes in front of the camera: a yardstick to compare machines by.
void BM_Cubes2000(benchmark::State& state) {
    gk::RenderView cubes;
    cubes.cameras = village.cameras;
    cubes.lights = village.lights;
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 at{static_cast<float>(i % 50 - 25) * 1.5f, static_cast<float>(i / 50 % 8) * 1.5f,
                     -40.0f + static_cast<float>(i / 400) * 6.0f};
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

BENCHMARK(BM_VillageFrame)->DenseRange(0, gk::kQualityLevels - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameVillageFrame)->DenseRange(0, gk::kQualityLevels - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VillageBatched)
    ->Arg(gk::kDefaultQualityLevel)
    ->Arg(gk::kQualityLevels - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExplosionFrame)->DenseRange(0, gk::kQualityLevels - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameExplosionFrame)->DenseRange(0, gk::kQualityLevels - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VillageDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UiOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cubes2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's data: the build's, or `GORRAK_BENCH_DATA` (a copy, to measure one version of the
// scenes while the build's move on).
std::string dataFolder() {
    const char* copy = std::getenv("GORRAK_BENCH_DATA");
    return copy && *copy ? copy : GORRAK_DATA;
}

// Opens the game's village headless, lets it start, declines the donkey's offer (the panel the
// village opens with) and takes the frame's picture once the panel has gone.
gk::RenderView openGameVillage(std::string& error) {
    auto engine = gk::createEngine(dataFolder(), "", true, nullptr, error);
    if (!engine || !engine->openScene("SampleScene", error)) return {};
    engine->wantView = true;
    engine->input().setScreenSize(glm::vec2(1280, 720));
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine->frame(1.0f / 60.0f);
    };
    step(90);
    if (gk::SceneObject* later = engine->activeScene()->find("LaterButton")) {
        glm::vec2 at = later->getComponent<gk::RectTransform>()->screenRect().center();
        engine->input().touchDown(0, at);
        step(2);
        engine->input().touchUp(0);
    }
    step(60);
    return engine->view();
}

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

bool takeFlag(int& argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        for (int j = i; j + 1 <= argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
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
    gk::GlRendererDef rendererDef;
    rendererDef.textureFolder = dataFolder() + "/textures";
    renderer = gk::GlRenderer::create(rendererDef, error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    gk::bench::VillageStats stats;
    village = gk::bench::villageView(&stats);
    gameVillage = openGameVillage(error);
    if (gameVillage.cameras.empty()) {
        std::fprintf(stderr, "bench_render: cannot open the game's village: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "bench_render: %s; %d houses, %d fence posts, %d lamps, %zu meshes\n",
                 window->contextDescription().c_str(), stats.houses, stats.fencePosts, stats.lamps,
                 village.meshes.size());
    for (int level = 0; !screenshotPath.empty() && level < gk::kQualityLevels; ++level) {
        gk::RenderView gameExplosion = withExplosion(gameVillage);
        for (const gk::RenderView* view :
             {static_cast<const gk::RenderView*>(&village), static_cast<const gk::RenderView*>(&gameVillage),
              static_cast<const gk::RenderView*>(&gameExplosion)}) {
            std::string path = screenshotPath;
            size_t dot = path.rfind(".png");
            const char* name = view == &village ? "-q" : view == &gameVillage ? "-game-q" : "-explosion-q";
            path.insert(dot == std::string::npos ? path.size() : dot, name + std::to_string(level));
            renderer->render(atQuality(*view, level));
            if (!renderer->screenshot(path, error)) {
                std::fprintf(stderr, "bench_render: %s\n", error.c_str());
                return 1;
            }
        }
    }
    // `--frames N --level L` draws N village frames at one level and stops: a fixed amount of
    // work to count instructions over (perf stat -e instructions:u) when the machine is too busy
    // for wall times to mean much.
    std::string frames = takeOption(argc, argv, "--frames");
    std::string level = takeOption(argc, argv, "--level");
    if (!frames.empty()) {
        // `--game` counts the game's village instead of the generated one.
        bool game = takeFlag(argc, argv, "--game");
        // `--batched` draws with static batching on.
        renderer->setStaticBatching(takeFlag(argc, argv, "--batched"));
        gk::RenderView v = atQuality(game ? gameVillage : village,
                                     level.empty() ? gk::kDefaultQualityLevel : std::atoi(level.c_str()));
        // `--explosion` adds the explosion of BM_ExplosionFrame.
        if (takeFlag(argc, argv, "--explosion")) v = withExplosion(v);
        // `--set scale=0.75,lamps=2,spots=2,specular=0,trilinear=0,patterns=0,relief=0` (any of
        // them) changes the level's choices one by one, to split what a level adds.
        std::string set = takeOption(argc, argv, "--set");
        for (size_t at = 0; at < set.size();) {
            size_t end = std::min(set.find(',', at), set.size());
            std::string item = set.substr(at, end - at);
            size_t eq = item.find('=');
            std::string key = item.substr(0, eq);
            float value = eq == std::string::npos ? 0.0f : std::strtof(item.c_str() + eq + 1, nullptr);
            gk::RenderQuality& q = v.quality;
            if (key == "scale") q.renderScale = value;
            else if (key == "lamps") q.pointLightsPerMesh = static_cast<int>(value);
            else if (key == "spots") q.spotLightsPerMesh = static_cast<int>(value);
            else if (key == "specular") q.specular = value != 0.0f;
            else if (key == "trilinear") q.trilinear = value != 0.0f;
            else if (key == "patterns") q.surfacePatterns = value != 0.0f;
            else if (key == "relief") q.relief = value != 0.0f;
            else {
                std::fprintf(stderr, "bench_render: --set knows no \"%s\"\n", key.c_str());
                return 2;
            }
            at = end + 1;
        }
        // `--without meshes,ui,overlays` (any of them) leaves parts out, to split a frame's cost.
        std::string without = takeOption(argc, argv, "--without");
        if (without.find("meshes") != std::string::npos) v.meshes.clear();
        if (without.find("ui") != std::string::npos) v.ui.clear();
        if (without.find("overlays") != std::string::npos) v.overlays.clear();
        for (int warm = 0; warm < 2; ++warm) {
            renderer->render(v);
            window->swap();
        }
        glFinish();
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0, n = std::atoi(frames.c_str()); i < n; ++i) {
            renderer->render(v);
            window->swap();
        }
        glFinish();
        CALLGRIND_STOP_INSTRUMENTATION;
        std::fprintf(stderr, "bench_render: %s frames, %d draws each\n", frames.c_str(),
                     renderer->lastFrame().drawCalls);
        renderer.reset();
        window.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    renderer.reset();
    window.reset();
    return 0;
}
