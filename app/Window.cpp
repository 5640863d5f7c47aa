#include "app/Window.h"

#include "app/Frame.h"
#include "app/Launch.h"
#include "app/Scenario.h"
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

int play(SdlWindow& window, GlRenderer& renderer, Engine& engine, bool trace, bool frameStats) {
    std::string error;
    if (!engine.openScene(0, error)) return fail(error, 3);
    FrameDef def;
    def.frameStats = frameStats;
    if (trace) def.trace = [](const std::string& line) { std::cout << line << std::endl; };
    Frame frame(window, renderer, engine, std::move(def));
    FramePacer pacer(60.0);
    pacer.wait();
    auto started = std::chrono::steady_clock::now();
    for (;;) {
        pacer.setTarget(frame.targetRate());
        double dt = pacer.wait();
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (frame.run(dt, now).quit) break;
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
