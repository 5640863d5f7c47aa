#include "engine/AmbientZone.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace gk {

void AmbientZone::start() {
    fullVolume_ = source().volume;
    source().volume = 0.0f;
}

// Real time, so a paused game keeps its air: only the audio switch silences the night.
void AmbientZone::update() {
    Camera* ear = Camera::main(scene());
    // With no camera shown (a panel or a hand-over between views), nobody has moved: the place
    // keeps its sound until a camera listens again.
    if (!ear) return;
    float target = contains(ear->transform().position()) ? 1.0f : 0.0f;
    float step = fadeTime > 0.0f ? time().unscaledDeltaTime / fadeTime : 1.0f;
    level_ = target > level_ ? std::min(target, level_ + step) : std::max(target, level_ - step);
    AudioSource& s = source();
    s.volume = fullVolume_ * level_;
    if (level_ > 0.0f && !s.isPlaying()) s.play();
    if (level_ <= 0.0f && s.isPlaying()) s.stop();
}

void AmbientZone::onDisable() { level_ = 0.0f; }

bool AmbientZone::contains(const vec3& world) const {
    vec3 local = transform().inverseTransformPoint(world);
    vec3 half = 0.5f * size;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

// The zone plays the AudioSource beside it; without one the hook ends here, logged.
AudioSource& AmbientZone::source() {
    AudioSource* s = object().getComponent<AudioSource>();
    if (!s) throw MissingReference("an AudioSource on its object");
    return *s;
}

void AmbientZone::describe(Fields<AmbientZone>& f) {
    f.value("size", &AmbientZone::size);
    f.value("fadeTime", &AmbientZone::fadeTime);
}

} // namespace gk
