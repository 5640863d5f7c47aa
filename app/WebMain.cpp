// gorrak in a browser: the page's canvas, touch and sound through SDL, the save folder on
// IndexedDB (platform/web), and one frame per animation frame of the page: the main loop
// returns to the browser after each frame instead of looping.

#include "app/DrawThrottle.h"
#include "app/Launch.h"
#include "app/Window.h"
#include "engine/Audio.h"
#include "engine/Math.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <random>
#include <sstream>
#include <string>

namespace gk {

namespace {

// The page's canvas never has more pixels than a 1280 x 720 window: the quality levels' scene
// sizes are fractions of that.
constexpr int kPixelBudget = 1280 * 720;
// A frame that comes sooner than this before the target frame rate's next is left out (a 120 Hz
// screen gets 60 frames a second), with some slack for the animation frames' jitter.
constexpr double kEarlySlack = 0.002;

// The page's address asks for what the desktop's options do: "?verbose" echoes every log line
// to the console, "?trace" prints a trace line four times a second (the clock and the player's
// place and heading, the device's acceleration), for tests that play as a player does.
struct Game {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    double lastFrame = 0.0;
    bool shown = false;
    bool trace = false;
    bool drawAll = false; // "?drawall": every frame drawn, to measure what the throttle saves
    double untilTrace = 0.0;
    DrawThrottle throttle;
};

void traceLine(Engine& engine) {
    Scene* scene = engine.activeScene();
    if (!scene) return;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "trace: scene " << scene->name() << " clock " << engine.time().time << " frame " << engine.time().frameCount
         << " timescale " << engine.time().timeScale;
    vec3 g = engine.input().acceleration();
    line << " accel " << g.x << " " << g.y << " " << g.z;
    if (SceneObject* player = scene->find("Player")) {
        vec3 p = player->transform().position();
        line << " player " << p.x << " " << p.y << " " << p.z << " yaw " << player->transform().eulerAngles().y;
    }
    emscripten_log(EM_LOG_CONSOLE, "%s", line.str().c_str());
    // The texts on screen with their centres (canvas pixels, y up): a test finds a button by
    // its label, as a player does.
    std::string texts = "trace-texts: [";
    for (const UiDraw& d : engine.view().ui) {
        if (d.kind != UiDraw::Text || d.text.empty() || d.color.a <= 0.0f) continue;
        std::string label;
        for (char c : d.text) {
            if (c == '"' || c == '\\') label += '\\';
            label += c == '\n' ? ' ' : c;
        }
        if (texts.size() > 15) texts += ",";
        texts += "{\"t\":\"" + label + "\",\"x\":" + std::to_string(d.rect.x + d.rect.z / 2) +
                 ",\"y\":" + std::to_string(d.rect.y + d.rect.w / 2) + "}";
    }
    texts += "]";
    emscripten_log(EM_LOG_CONSOLE, "%s", texts.c_str());
}

void frame(void* arg) {
    Game& game = *static_cast<Game*>(arg);
    Engine& engine = *game.engine;
    double now = emscripten_get_now() / 1000.0;
    int target = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
    if (game.lastFrame > 0.0 && now - game.lastFrame < 1.0 / target - kEarlySlack) return;
    double dt = game.lastFrame > 0.0 ? now - game.lastFrame : 1.0 / target;
    game.lastFrame = now;
    PumpResult events = game.window->pumpEvents(engine.input());
    followFocus(engine, events.background, events.foreground);
    engine.frame(static_cast<float>(dt));
    if (events.resized || game.drawAll) game.throttle.invalidate();
    // A frame not drawn leaves the canvas as it was: the browser shows the last picture.
    bool draw = game.throttle.shouldDraw(engine.view(), engine.time().timeScale == 0.0f, now, events.shake);
    if (draw) {
        game.renderer->setScreenShake(events.shake);
        game.renderer->render(engine.view());
        game.window->swap();
    }
    web::frameDone(emscripten_get_now() - now * 1000.0, draw);
    if (!game.shown) {
        game.shown = true;
        web::firstFrameShown();
    }
    if (game.trace && (game.untilTrace -= dt) <= 0.0) {
        traceLine(engine);
        game.untilTrace = 0.25;
    }
}

int start(Game& game) {
    std::string error;
    std::string dataDir = "/data";
    web::setPixelBudget(kPixelBudget);
    WindowDef def;
    def.title = "Gorrak";
    def.preferGles = true;
    def.events.acceleration = [](glm::vec3& g) { return web::deviceGravity(g); };
    def.events.vibrate = [](float seconds) { return web::vibrate(seconds); };
    game.window = SdlWindow::open(def, error);
    if (!game.window) {
        web::showFatal("This browser cannot show the game: it has no WebGL 2 (" + error + ")");
        return 1;
    }
    std::string audioWarning;
    std::unique_ptr<AudioBackend> audio = openSdlAudio(audioWarning);
    auto store = std::make_unique<WebStoreBackend>(openSqliteStore(web::kSaveFolder), web::indexedDbStorage());
    game.engine =
        createEngine(dataDir, web::kSaveFolder, false, std::move(audio), error,
                     stderrEcho(web::pageAsks("verbose") ? LogLevel::Info : LogLevel::Warning), std::move(store));
    if (!game.engine) {
        web::showFatal("The game's data is damaged: " + error);
        return 2;
    }
    Engine& engine = *game.engine;
    if (!audioWarning.empty()) engine.log().warning("audio: " + audioWarning + "; the game runs silent");
    engine.setSystem(std::make_unique<web::WebSystem>(engine.log()));
    GlRendererDef rdef;
    rdef.textureFolder = dataDir + "/textures";
    Log* log = &engine.log();
    rdef.log = [log](const std::string& warning) { log->warning("renderer: " + warning); };
    game.renderer = GlRenderer::create(rdef, error);
    if (!game.renderer) {
        web::showFatal("This browser cannot show the game: " + error);
        return 1;
    }
    Random::seed(std::random_device{}());
    game.trace = web::pageAsks("trace");
    game.drawAll = web::pageAsks("drawall");
    engine.wantView = true;
    engine.setRenderer(game.renderer.get());
    engine.input().setScreenSize(glm::vec2(game.window->pixelSize()));
    if (!engine.openScene(0, error)) {
        web::showFatal("The game's data is damaged: " + error);
        return 3;
    }
    // A hidden page gets no animation frames: the pause and the store's flush happen at once.
    web::PageHooks hooks;
    hooks.hidden = [&engine](bool hidden) { followFocus(engine, hidden, !hidden); };
    web::attach(std::move(hooks));
    return 0;
}

} // namespace

} // namespace gk

int main() {
    // The game lives as long as the page: nothing after main returns owns it.
    static gk::Game game;
    if (int code = gk::start(game); code != 0) return code;
    emscripten_set_main_loop_arg(gk::frame, &game, 0, false);
    return 0;
}
