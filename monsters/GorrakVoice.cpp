/*
 * Runs two countdowns in game time and lets the controller's isWalking state choose which of them
 * may sound. start() has to come first: it keeps the volumes set on both sources, because sound()
 * overwrites them when it plays.
 */
#include "monsters/GorrakVoice.h"

#include "engine/Registry.h"
#include "engine/Time.h"

#include <algorithm>

namespace gk {

void GorrakVoice::start() {
    anim_ = object().getRef<AnimationController>();
    growlVolume_ = growl->volume;
    stepVolume_ = steps->volume;
}

void GorrakVoice::update() {
    float dt = time().deltaTime;
    // Runs down during a walk too, so after a long one a growl comes on the first idle frame.
    growlIn_ -= dt;
    stepIn_ -= dt;
    if (anim_->getBool("isWalking")) {
        if (stepIn_ > 0.0f) return;
        stepIn_ = stepEvery;
        sound(*steps, stepVolume_);
        return;
    }
    stepIn_ = 0.0f;  // the first step falls as it sets off
    if (growlIn_ > 0.0f) return;
    growlIn_ = growlEvery;
    sound(*growl, growlVolume_);
}

bool GorrakVoice::sound(AudioSource& source, float loudest) {
    float distance = glm::length(listener->transform().position() - transform().position());
    float near = std::clamp(1.0f - distance / hearing, 0.0f, 1.0f);
    if (near <= 0.0f) return false;
    // Squared falloff: at 20 m with hearing 40, near is 0.5 and the volume a quarter of the
    // loudest.
    source.volume = loudest * near * near;
    source.play();
    return true;
}

void GorrakVoice::describe(Fields<GorrakVoice>& f) {
    f.ref("growl", &GorrakVoice::growl);
    f.ref("steps", &GorrakVoice::steps);
    f.ref("listener", &GorrakVoice::listener);
    f.value("growlEvery", &GorrakVoice::growlEvery);
    f.value("stepEvery", &GorrakVoice::stepEvery);
    f.value("hearing", &GorrakVoice::hearing);
}

} // namespace gk

GK_COMPONENT(GorrakVoice)
