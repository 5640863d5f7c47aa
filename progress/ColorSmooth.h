#pragma once
// Cycles the image of the object named "MyPanel" through red, yellow, clear, green and cyan,
// then jumps back to red. The step is 0.015 per 60th of a second of unscaled frame time: one
// transition lasts every / 0.015 sixtieths at any frame rate (and goes on while paused), and with
// every above 1 each target colour holds until the step count reaches every.

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace gk {

class ColorSmooth : public Component {
public:
    float every = 0.0f;           // length of one transition, in steps of 0.015 per 1/60 s; default 0
    float colorstep = 0.0f;       // progress of the current transition; default 0
    std::vector<vec4> colors;     // the colours passed through, filled at scene start
    int i = 0;                    // index of the colour the transition starts from; default 0
    vec4 lerpedColor{1, 0, 0, 1}; // the colour last applied; default red

    void awake() override;
    void start() override;
    void update() override;

    static void describe(Fields<ColorSmooth>& f);

private:
    bool warned_ = false; // the missing panel is reported once, not every frame
};

} // namespace gk
