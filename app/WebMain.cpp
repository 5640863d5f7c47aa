// gorrak in a browser: the page's canvas, touch and sound through SDL, the save folder on
// IndexedDB (platform/web), and one frame per animation frame of the page: the main loop
// returns to the browser after each frame instead of looping.

#include "app/Frame.h"
#include "app/Launch.h"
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
// to the console, "?trace" prints a trace line four times a second, followed by the texts on
// screen, for tests that play as a player does; "?drawall" draws every frame, to measure what
// the throttle saves.
struct Game {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<Frame> frame;
    double lastFrame = 0.0;
    bool shown = false;
};

// The texts on screen with their centres (canvas pixels, y up): a test finds a button by its
// label, as a player does.
std::string textsLine(const RenderView& view) {
    std::string texts = "trace-texts: [";
    for (const UiDraw& d : view.ui) {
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
    return texts + "]";
}

void frame(void* arg) {
    Game& game = *static_cast<Game*>(arg);
    double now = emscripten_get_now() / 1000.0;
    double target = game.frame->targetRate();
    if (game.lastFrame > 0.0 && now - game.lastFrame < 1.0 / target - kEarlySlack) return;
    double dt = game.lastFrame > 0.0 ? now - game.lastFrame : 1.0 / target;
    game.lastFrame = now;
    // A page never quits: closing its tab ends the game, and the menu has no QUIT button there.
    bool drawn = game.frame->run(dt, now).drawn;
    web::frameDone(emscripten_get_now() - now * 1000.0, drawn);
    if (!game.shown) {
        game.shown = true;
        web::firstFrameShown();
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
    FrameDef frameDef;
    frameDef.drawAll = web::pageAsks("drawall");
    if (web::pageAsks("trace"))
        frameDef.trace = [&engine](const std::string& line) {
            emscripten_log(EM_LOG_CONSOLE, "%s", line.c_str());
            emscripten_log(EM_LOG_CONSOLE, "%s", textsLine(engine.view()).c_str());
        };
    game.frame = std::make_unique<Frame>(*game.window, *game.renderer, engine, std::move(frameDef));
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
