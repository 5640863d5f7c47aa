#include "app/Frame.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <chrono>
#include <sstream>

namespace gk {

namespace {

constexpr double kTraceEvery = 0.25; // seconds between trace lines

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

} // namespace

Frame::Frame(SdlWindow& window, GlRenderer& renderer, Engine& engine, FrameDef def)
    : window_(window), renderer_(renderer), engine_(engine), def_(std::move(def)) {
    stats_.shown = def_.frameStats;
}

double Frame::targetRate() const {
    int target = engine_.time().targetFrameRate;
    return target > 0 ? target : 60.0;
}

FrameResult Frame::run(double dt, double now) {
    PumpResult events = window_.pumpEvents(engine_.input());
    if (events.quit) return {.quit = true};
    if (events.toggleFrameStats) stats_.shown = !stats_.shown;
    followFocus(engine_, events.background, events.foreground);
    engine_.frame(static_cast<float>(dt));
    if (engine_.quitRequested()) return {.quit = true};
    releaseOnPause();
    // The frame-time overlay changes every frame; a resized window has lost its picture.
    if (stats_.shown || def_.drawAll || events.resized) throttle_.invalidate();
    FrameResult result;
    // A frame not drawn leaves the picture as it was: the window shows the last one.
    result.drawn = throttle_.shouldDraw(engine_.view(), engine_.time().timeScale == 0.0f, now, events.shake);
    if (result.drawn) present(events.shake, dt);
    traceAfter(dt);
    return result;
}

// The frame's view drawn and shown, timed for the frame-time overlay, with the overlay drawn
// when it is shown.
void Frame::present(glm::vec2 shake, double dt) {
    renderer_.setScreenShake(shake);
    auto drawBegin = Clock::now();
    renderer_.render(engine_.view());
    if (stats_.shown) {
        overlay_.clear();
        stats_.appendTo(overlay_, engine_.view().screen);
        renderer_.drawOver(overlay_);
        // The software rasteriser draws behind the calls: without waiting, the draw would show
        // up as swap.
        renderer_.finish();
    }
    double draw = secondsSince(drawBegin);
    auto swapBegin = Clock::now();
    window_.swap();
    stats_.draws = renderer_.lastFrame().drawCalls;
    stats_.add({engine_.frameCost().update, engine_.frameCost().physics, draw, secondsSince(swapBegin)}, dt);
}

// A pause (the pause panel, the settings, the help board) shows menus to click: a captured
// mouse is let go as the game stops, and Tab or the right button captures it again.
void Frame::releaseOnPause() {
    bool paused = engine_.time().timeScale == 0.0f;
    if (paused && !wasPaused_) window_.releaseMouse();
    wasPaused_ = paused;
}

void Frame::traceAfter(double dt) {
    if (!def_.trace || (untilTrace_ -= dt) > 0.0) return;
    untilTrace_ = kTraceEvery;
    std::string line = traceLine(engine_);
    if (!line.empty()) def_.trace(line);
}

std::string traceLine(Engine& engine) {
    Scene* scene = engine.activeScene();
    if (!scene) return {}; // between scenes: nothing to say
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "trace: scene " << scene->name() << " clock " << engine.time().time << " frame "
         << engine.time().frameCount;
    if (SceneObject* player = scene->find("Player")) {
        vec3 p = player->transform().position();
        line << " player " << p.x << " " << p.y << " " << p.z << " yaw " << player->transform().eulerAngles().y;
    }
    vec3 g = engine.input().acceleration();
    line << " timescale " << engine.time().timeScale << " accel " << g.x << " " << g.y << " " << g.z;
    return line.str();
}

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

} // namespace gk
