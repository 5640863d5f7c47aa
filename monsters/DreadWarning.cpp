/*
 * Folds the watching monsters into one dread level that drives both sound and picture. Each
 * update() takes target() as its goal, moves level_ towards it at a limited rate, then sets the
 * heartbeat and the vignette from it. start() has to come first, because it takes the heartbeat's
 * set volume as the loudest before silencing it.
 */
#include "monsters/DreadWarning.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace gk {

void DreadWarning::start() {
    heartVolume_ = heartbeat->volume;
    heartbeat->volume = 0.0f;
    restOpacity_ = edge->color.a;
}

float DreadWarning::target() const {
    float most = 0.0f;
    vec3 at = player->transform().position();
    for (const Ref<SceneObject>& m : monsters) {
        // A monster hidden by a capture, or gone from the scene, watches no one.
        if (!m || !m->activeInHierarchy()) continue;
        auto* anim = m->getComponent<AnimationController>();
        if (!anim || anim->getBool("isIdle")) continue;
        float distance = glm::length(at - m->transform().position());
        // With the defaults, 15 metres gives close = (20 - 15) / 10 = 0.5 and a dread of 0.4 + 0.6
        // * 0.5 = 0.7. The floor keeps equal distances from dividing by zero.
        float span = std::max(sightDistance - nearDistance, 0.01f);
        float close = std::clamp((sightDistance - distance) / span, 0.0f, 1.0f);
        most = std::max(most, least + (1.0f - least) * close);
    }
    return most;
}

void DreadWarning::update() {
    float goal = target();
    float dt = time().unscaledDeltaTime;
    // Each step stops at the goal, so the level cannot swing past it.
    if (goal > level_) level_ = std::min(goal, level_ + dt / std::max(riseTime, 0.01f));
    else level_ = std::max(goal, level_ - dt / std::max(fallTime, 0.01f));
    darken();
    AudioSource& heart = *heartbeat;
    heart.volume = heartVolume_ * level_;
    heart.pitch = 1.0f + quicken * level_;
    if (level_ > 0.0f && !heart.isPlaying()) heart.play();
    if (level_ <= 0.0f && heart.isPlaying()) heart.stop();
}

// Calm, the vignette is its owner's; in dread it closes in from where it rested.
void DreadWarning::darken() {
    Image& image = *edge;
    // The frame that reaches 0 still has darkened_ set, so it goes on to write the resting opacity
    // back before the flag clears.
    if (level_ <= 0.0f && !darkened_) {
        restOpacity_ = image.color.a;
        return;
    }
    image.color.a = restOpacity_ + (std::max(edgeOpacity, restOpacity_) - restOpacity_) * level_;
    darkened_ = level_ > 0.0f;
}

void DreadWarning::describe(Fields<DreadWarning>& f) {
    f.refs("monsters", &DreadWarning::monsters);
    f.ref("player", &DreadWarning::player);
    f.ref("heartbeat", &DreadWarning::heartbeat);
    f.ref("edge", &DreadWarning::edge);
    f.value("sightDistance", &DreadWarning::sightDistance);
    f.value("nearDistance", &DreadWarning::nearDistance);
    f.value("least", &DreadWarning::least);
    f.value("riseTime", &DreadWarning::riseTime);
    f.value("fallTime", &DreadWarning::fallTime);
    f.value("quicken", &DreadWarning::quicken);
    f.value("edgeOpacity", &DreadWarning::edgeOpacity);
}

} // namespace gk

GK_COMPONENT(DreadWarning)
