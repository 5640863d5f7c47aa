#pragma once
// A full-screen fade to or from black, started by showing its object. The opacity runs past 0
// and 1 by the two delays, so the ends act as holds: a fade out shows full black for
// fromInDelay / fadeSpeed seconds, clears over 1 / fadeSpeed seconds, stays clear for
// fromOutDelay / fadeSpeed seconds and ends in OutEnd. A fade in runs from fromInDelay to
// fromInDelay + 1 and ends in InEnd, holding the top until its object is hidden.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <string>

namespace gk {

enum class FadeState {
    In = 0,     // the overlay grows more opaque
    Out = 1,    // the overlay grows more transparent
    Stop = 2,   // frozen at the current opacity
    InEnd = 3,  // finished fading in; held at the top
    OutEnd = 4, // finished fading out; held at the bottom
};

// Scene files name the state ("Out") or give its value (1).
template <> struct Convert<FadeState> {
    static const char* kind() { return "fade state"; }
    static std::string from(const Value& v, FadeState& out, const Resolver&);
    static Value to(FadeState s);
};

class ScreenFade : public Component {
public:
    std::string colorTexture;            // made when created: a 1 × 1 white texture over the screen
    vec4 fadeColor{0, 0, 0, 1};          // the colour it is drawn in; its alpha follows fadeBalance; default black
    float fadeBalance = 0.0f;            // current opacity, -fromOutDelay .. fromInDelay + 1; default 0
    FadeState fadeState = FadeState::In; // default In
    float fadeSpeed = 0.0f;              // opacity change per second; default 0
    float fromInDelay = 0.0f;            // extra opacity above 1 at the top: a hold at full black; default 0
    float fromOutDelay = 0.0f;           // extra range below 0 at the bottom: a hold at clear; default 0

    void awake() override;
    void update() override;
    void onGui() override;

    static void describe(Fields<ScreenFade>& f);

private:
    float top() const { return fromInDelay + 1.0f; }
    float bottom() const { return -fromOutDelay; }
};

} // namespace gk
