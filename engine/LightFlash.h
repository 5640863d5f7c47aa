#pragma once
// A flash of the light on this object: each showing sets its intensity to `peak`, which then
// falls to nothing in `fadeTime` seconds of game time, flickering by up to `flicker` of itself.
// The light stays dark until the object is shown again. The blaze of an explosion:
//   {"type": "Light", "kind": "point", "color": [1, 0.6, 0.25], "range": 45},
//   {"type": "LightFlash", "peak": 14, "fadeTime": 1.2, "flicker": 0.3}

#include "engine/Component.h"
#include "engine/Fields.h"

namespace gk {

class Light;

class LightFlash : public Component {
public:
    float peak = 8.0f;     // the light's intensity at the moment of showing; default 8
    float fadeTime = 0.6f; // seconds from the peak to dark; default 0.6
    float flicker = 0.0f;  // the largest random dip, as a share of the intensity, 0..1; default 0

    void onEnable() override;
    void update() override;

    // The intensity `seconds` after the showing, before the flicker.
    float intensityAt(float seconds) const;

    static void describe(Fields<LightFlash>& f);

private:
    Light& light();
    float shownFor_ = 0.0f; // game seconds since the last showing
};

} // namespace gk
