#include "app/Window.h"

#include "app/DrawThrottle.h"
#include "app/FrameStats.h"
#include "app/Launch.h"
#include "app/Scenario.h"
#include "engine/Audio.h"
#include "engine/Math.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

namespace gk {

namespace {

int fail(const std::string& message, int code) {
    std::cerr << "gorrak: " << message << "\n";
    return code;
}

// Asking ALSA for a device on a machine without a sound card prints a page of its own errors;
// when the kernel lists no card and no audio driver was chosen, go silent at once.
bool noSoundCard() {
    if (std::getenv("SDL_AUDIODRIVER")) return false;
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true; // no sound support in the kernel at all
    std::string text((std::istreambuf_iterator<char>(cards)), {});
    return text.find("no soundcards") != std::string::npos;
}

// One picture: the frame's view drawn and shown.
void present(SdlWindow& window, GlRenderer& renderer, Engine& engine, const PumpResult& events) {
    renderer.setScreenShake(events.shake);
    renderer.render(engine.view());
    window.swap();
}

// The same, timed for the frame-time overlay (F3), and with the overlay drawn when it is shown.
void presentTimed(SdlWindow& window, GlRenderer& renderer, Engine& engine, const PumpResult& events, FrameStats& stats,
                  double frameSeconds, std::vector<UiDraw>& overlay) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    renderer.setScreenShake(events.shake);
    auto drawBegin = Clock::now();
    renderer.render(engine.view());
    if (stats.shown) {
        overlay.clear();
        stats.appendTo(overlay, engine.view().screen);
        renderer.drawOver(overlay);
        // The software rasteriser draws behind the calls: without waiting, the draw would show
        // up as swap.
        renderer.finish();
    }
    double draw = seconds(drawBegin);
    auto swapBegin = Clock::now();
    window.swap();
    stats.draws = renderer.lastFrame().drawCalls;
    stats.add({engine.frameCost().update, engine.frameCost().physics, draw, seconds(swapBegin)}, frameSeconds);
}

// --trace: one line of what a player would see move, for tests that play as a player does.
void traceLine(Engine& engine) {
    Scene* scene = engine.activeScene();
    if (!scene) return;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "trace: scene " << scene->name() << " clock " << engine.time().time << " frame "
         << engine.time().frameCount;
    if (SceneObject* player = scene->find("Player")) {
        vec3 p = player->transform().position();
        line << " player " << p.x << " " << p.y << " " << p.z << " yaw " << player->transform().eulerAngles().y;
    }
    std::cout << line.str() << std::endl;
}

// A pause (the pause panel, the settings, the help board) shows menus to click: a captured
// mouse is let go as the game stops, and Tab or the right button captures it again.
void releaseOnPause(SdlWindow& window, Engine& engine, bool& wasPaused) {
    bool paused = engine.time().timeScale == 0.0f;
    if (paused && !wasPaused) window.releaseMouse();
    wasPaused = paused;
}

int play(SdlWindow& window, GlRenderer& renderer, Engine& engine, bool trace, bool frameStats) {
    std::string error;
    if (!engine.openScene(0, error)) return fail(error, 3);
    FramePacer pacer(60.0);
    pacer.wait();
    double untilTrace = 0.0;
    bool wasPaused = false;
    FrameStats stats;
    stats.shown = frameStats;
    std::vector<UiDraw> overlay;
    DrawThrottle throttle;
    auto started = std::chrono::steady_clock::now();
    for (;;) {
        int target = engine.time().targetFrameRate;
        pacer.setTarget(target > 0 ? target : 60.0);
        double dt = pacer.wait();
        PumpResult events = window.pumpEvents(engine.input());
        if (events.quit) break;
        if (events.toggleFrameStats) stats.shown = !stats.shown;
        followFocus(engine, events.background, events.foreground);
        engine.frame(static_cast<float>(dt));
        if (engine.quitRequested()) break;
        releaseOnPause(window, engine, wasPaused);
        // The frame-time overlay changes every frame; a resized window has lost its picture.
        if (stats.shown || events.resized) throttle.invalidate();
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (throttle.shouldDraw(engine.view(), engine.time().timeScale == 0.0f, now, events.shake))
            presentTimed(window, renderer, engine, events, stats, dt, overlay);
        if (trace && (untilTrace -= dt) <= 0.0) {
            traceLine(engine);
            untilTrace = 0.25;
        }
    }
    engine.flush();
    return 0;
}

int script(const Options& o, const std::vector<ScenarioLine>& lines, SdlWindow& window, GlRenderer& renderer,
           Engine& engine) {
    std::string error;
    ScenarioRunner runner(engine, o.dt, std::cout);
    runner.afterFrame = [&] {
        PumpResult events = window.pumpEvents(engine.input());
        present(window, renderer, engine, events);
    };
    // The back buffer holds a picture only until the swap: draw the frame again to read it.
    auto shoot = [&](const std::string& path, std::string& err) {
        renderer.render(engine.view());
        bool ok = renderer.screenshot(path, err);
        window.swap();
        return ok;
    };
    runner.screenshot = shoot;
    if (!o.milestoneShots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.milestoneShots, ec);
        if (ec) return fail("--milestone-shots: cannot make the folder " + o.milestoneShots + ": " + ec.message(), 2);
        runner.milestoneShots = o.milestoneShots;
    }
    std::string failure;
    ScenarioResult result = runner.run(lines, failure);
    if (result == ScenarioResult::Passed && !o.screenshotOnExit.empty() && !shoot(o.screenshotOnExit, error))
        return fail("screenshot: " + error, 1);
    if (result == ScenarioResult::Passed) return 0;
    std::cerr << o.script << ": " << failure << "\n";
    return static_cast<int>(result);
}

} // namespace

void followFocus(Engine& engine, bool background, bool foreground) {
    if (background) {
        engine.audio().backend().setPaused(true);
        engine.applicationPause(true);
    }
    if (foreground) {
        engine.audio().backend().setPaused(engine.audio().paused());
        engine.applicationPause(false);
    }
}

int runWindow(const Options& o, const std::string& dataDir) {
    std::string error;
    // A bad scenario is found before any window opens.
    std::vector<ScenarioLine> lines;
    if (!o.script.empty() && !loadScenario(o.script, lines, error)) return fail(error, 2);
    WindowDef def;
    def.size = glm::ivec2(o.width, o.height);
    def.fullscreen = o.fullscreen;
    auto window = SdlWindow::open(def, error);
    if (!window) return fail(error, 1);
    std::string audioWarning;
    std::unique_ptr<AudioBackend> audio;
    if (noSoundCard()) audioWarning = "no sound card found";
    else audio = openSdlAudio(audioWarning);
    // A scenario keeps nothing unless told where; play keeps the player's save.
    std::string noSave;
    std::string saveDir = !o.saveDir.empty() ? o.saveDir : o.script.empty() ? defaultSaveDir(&noSave) : "";
    // In a window, warnings and errors go to stderr as they happen (everything with --verbose),
    // the store's findings at start included.
    auto engine = createEngine(dataDir, saveDir, false, std::move(audio), error,
                               stderrEcho(o.verbose ? LogLevel::Info : LogLevel::Warning));
    if (!engine) return fail(error, 2);
    if (!audioWarning.empty()) engine->log().warning("audio: " + audioWarning + "; the game runs silent");
    if (!noSave.empty() && saveDir.empty()) engine->reportUnsaved(noSave);
    else if (!noSave.empty()) engine->log().warning("save folder: " + noSave);
    GlRendererDef rdef;
    rdef.textureFolder = dataDir + "/textures";
    Log* log = &engine->log();
    rdef.log = [log](const std::string& warning) { log->warning("renderer: " + warning); };
    auto renderer = GlRenderer::create(rdef, error);
    if (!renderer) return fail(error, 1);
    // Scripted runs repeat themselves; a game played without --seed draws a new code each launch.
    if (o.seed) Random::seed(*o.seed);
    else if (o.script.empty()) Random::seed(std::random_device{}());
    engine->wantView = true;
    engine->setRenderer(renderer.get());
    engine->input().setScreenSize(glm::vec2(window->pixelSize()));
    engine->input().setHasKeyboard(true); // a desktop window; a phone build leaves it off
    int code = o.script.empty() ? play(*window, *renderer, *engine, o.trace, o.frameStats)
                                : script(o, lines, *window, *renderer, *engine);
    // The renderer goes before the window's context.
    engine.reset();
    renderer.reset();
    return code;
}

} // namespace gk
