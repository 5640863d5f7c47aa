#pragma once
// Which frames are drawn. A frame whose picture would be the one already on screen is not drawn
// again (the menu and the panels at rest), and while the game is paused at most 30 frames a
// second are drawn, whatever moves behind the panel: on a phone, and on a software renderer,
// redrawing a still screen at 60 frames a second costs a core and a battery. Every frame still
// runs; only the drawing is left out.
//
//   DrawThrottle throttle;
//   engine.frame(dt);
//   if (throttle.shouldDraw(engine.view(), paused, now, shake)) { render; swap; }

#include "engine/RenderView.h"

#include <glm/glm.hpp>

namespace gk {

struct DrawThrottleDef {
    double pausedFrameRate = 30.0; // most frames a second drawn while paused; default 30
    double stillRedraw = 1.0;      // a still picture is drawn again after this long, seconds;
                                   // default 1 (a window's contents may have been lost)
};

class DrawThrottle {
public:
    explicit DrawThrottle(DrawThrottleDef def = {}) : def_(def) {}

    // Whether to draw `view` at `now` (seconds, never going back). `paused`: the game's time
    // scale is 0. `shake`: the camera shake the picture is drawn with, pixels. True means the
    // caller draws it; the throttle then takes it as the picture on screen.
    bool shouldDraw(const RenderView& view, bool paused, double now, glm::vec2 shake = glm::vec2(0.0f));

    // The picture on screen is gone (a resize, a context loss): the next frame is drawn.
    void invalidate() { drawn_ = false; }

    long long skipped() const { return skipped_; } // frames not drawn so far

private:
    DrawThrottleDef def_;
    RenderView last_;
    glm::vec2 lastShake_{0.0f};
    double lastDraw_ = 0.0;
    bool drawn_ = false;
    long long skipped_ = 0;
};

} // namespace gk
