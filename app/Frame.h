#pragma once
// One frame of the game in a window: the input pumped, the engine's frame, the picture drawn when
// the throttle lets it (timed for the F3 overlay), and the trace line. The desktop's loop calls it
// after its pacer's wait (app/Window.cpp); the browser calls it from the page's animation frames
// (app/WebMain.cpp). How the frames are paced is theirs; what a frame does is here.
//
//   Frame frame(window, renderer, engine, def);
//   for (;;) {
//       pacer.setTarget(frame.targetRate());
//       double dt = pacer.wait();
//       if (frame.run(dt, secondsSinceStart()).quit) break;
//   }

#include "app/DrawThrottle.h"
#include "app/FrameStats.h"

#include <functional>
#include <string>
#include <vector>

namespace gk {

class Engine;
class GlRenderer;
class SdlWindow;

struct FrameDef {
    bool frameStats = false; // the frame-time overlay shown from the first frame (F3 toggles it); default off
    bool drawAll = false;    // every frame drawn, the throttle left out, to measure what it saves; default off
    // Takes a trace line (traceLine) four times a second; empty, the default: no trace.
    std::function<void(const std::string& line)> trace;
};

struct FrameResult {
    bool quit = false;  // the window was closed or the game asked to quit: the loop ends
    bool drawn = false; // a new picture was drawn and shown; otherwise the last one stays
};

class Frame {
public:
    // The window, the renderer and the engine outlive the frame.
    Frame(SdlWindow& window, GlRenderer& renderer, Engine& engine, FrameDef def = {});

    // The frames a second the game asks for; 60 where it names none.
    double targetRate() const;

    // One frame. `dt`: seconds since the frame before. `now`: seconds on a clock that never goes
    // back (what the throttle measures its pauses by).
    FrameResult run(double dt, double now);

private:
    void present(glm::vec2 shake, double dt);
    void releaseOnPause();
    void traceAfter(double dt);

    SdlWindow& window_;
    GlRenderer& renderer_;
    Engine& engine_;
    FrameDef def_;
    DrawThrottle throttle_;
    FrameStats stats_;
    std::vector<UiDraw> overlay_;
    double untilTrace_ = 0.0;
    bool wasPaused_ = false;
};

// What a player would see move, in one line for tests that play as a player does: "trace: scene
// S clock C frame F", then, with a player in the scene, "player X Y Z yaw Y", then "timescale T
// accel X Y Z". Readers take the words after their names; the player's place follows the frame.
// Empty while no scene is open.
std::string traceLine(Engine& engine);

// Going to the background pauses the sound and writes the settings; coming back restores the
// sound as the game had it.
void followFocus(Engine& engine, bool background, bool foreground);

} // namespace gk
