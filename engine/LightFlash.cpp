/*
 * Drives the intensity of the light beside it from elapsed game time: a showing restarts the
 * clock, and each update works the brightness out afresh from it, so one frame's flicker never
 * carries into the next.
 */
#include "engine/LightFlash.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace gk {

void LightFlash::onEnable() {
    shownFor_ = 0.0f;
    light().intensity = peak;
}

void LightFlash::update() {
    shownFor_ += time().deltaTime;
    // With flicker 0.3 the factor runs from 1 down to about 0.7.
    float dip = 1.0f - std::clamp(flicker, 0.0f, 1.0f) * Random::value();
    light().intensity = intensityAt(shownFor_) * dip;
}

float LightFlash::intensityAt(float seconds) const {
    if (fadeTime <= 0.0f) return 0.0f;
    return peak * std::max(0.0f, 1.0f - seconds / fadeTime);
}

// The flash needs a light beside it on its object; without one the hook ends here, logged.
Light& LightFlash::light() {
    Light* l = object().getComponent<Light>();
    if (!l) throw MissingReference("a Light on its object");
    return *l;
}

void LightFlash::describe(Fields<LightFlash>& f) {
    f.value("peak", &LightFlash::peak);
    f.value("fadeTime", &LightFlash::fadeTime);
    f.value("flicker", &LightFlash::flicker);
}

} // namespace gk
