#pragma once
// The frame-time overlay a desktop player toggles with F3: frames per second, and the frame split
// into update (the engine's passes but physics), physics, draw and swap, as averages over the
// last half second so the figures can be read.
//
//   stats.add({update, physics, draw, swap}, frameSeconds);   // every frame
//   stats.appendTo(ui, screen);                               // when shown

#include "engine/RenderView.h"

#include <array>
#include <string>
#include <vector>

namespace gk {

class FrameStats {
public:
    struct Split {
        double update = 0.0;  // seconds
        double physics = 0.0; // seconds
        double draw = 0.0;    // seconds, until the picture is finished
        double swap = 0.0;    // seconds
    };

    static constexpr double kWindow = 0.5; // seconds averaged per reading

    bool shown = false;

    // One frame: its parts, and the time since the frame before (what the frame rate counts).
    void add(const Split& parts, double frameSeconds);

    // The last complete reading; zero until half a second has passed.
    double fps() const { return fps_; }
    const Split& average() const { return average_; }
    int draws = 0; // draw calls of the last frame, shown beside the split

    // The reading as the overlay's lines, top first.
    std::vector<std::string> lines() const;

    // The overlay's panel and lines at the window's top left, in screen pixels (y up).
    void appendTo(std::vector<UiDraw>& ui, glm::ivec2 screen) const;

private:
    Split sum_;
    double elapsed_ = 0.0;
    int frames_ = 0;
    double fps_ = 0.0;
    Split average_;
};

} // namespace gk
