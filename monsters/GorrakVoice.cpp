#include "monsters/GorrakVoice.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace gk {

void GorrakVoice::start() { anim_ = object().getRef<AnimationController>(); }

void GorrakVoice::update() {
    float dt = time().deltaTime;
    growlIn_ -= dt;
    stepIn_ -= dt;
    float distance = glm::length(listener->transform().position() - transform().position());
    growlFor(!anim_->getBool("isIdle"), distance);
    if (!anim_->getBool("isWalking")) {
        stepIn_ = 0.0f; // the first step falls as it sets off
        return;
    }
    if (stepIn_ > 0.0f) return;
    stepIn_ = stepEvery;
    sound(*steps);
}

// The growl is the warning: at once when the player comes into sight, then every
// chaseGrowlEvery, its pitch rising as the monster closes in (the playing growl follows it).
void GorrakVoice::growlFor(bool seeing, float distance) {
    bool spotted = seeing && !saw_;
    saw_ = seeing;
    float close = std::clamp((sightDistance - distance) / std::max(sightDistance - nearDistance, 0.01f), 0.0f, 1.0f);
    growl->pitch = 1.0f + pitchRise * (seeing ? close : 0.0f);
    if (!spotted && growlIn_ > 0.0f) return;
    growlIn_ = seeing ? chaseGrowlEvery : growlEvery;
    sound(*growl);
}

void GorrakVoice::sound(AudioSource& source) {
    float distance = glm::length(listener->transform().position() - transform().position());
    if (distance >= hearing) return;
    source.play();
}

void GorrakVoice::describe(Fields<GorrakVoice>& f) {
    f.ref("growl", &GorrakVoice::growl);
    f.ref("steps", &GorrakVoice::steps);
    f.ref("listener", &GorrakVoice::listener);
    f.value("growlEvery", &GorrakVoice::growlEvery);
    f.value("stepEvery", &GorrakVoice::stepEvery);
    f.value("hearing", &GorrakVoice::hearing);
    f.value("chaseGrowlEvery", &GorrakVoice::chaseGrowlEvery);
    f.value("sightDistance", &GorrakVoice::sightDistance);
    f.value("nearDistance", &GorrakVoice::nearDistance);
    f.value("pitchRise", &GorrakVoice::pitchRise);
}

} // namespace gk

GK_COMPONENT(GorrakVoice)
