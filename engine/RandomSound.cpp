#include "engine/RandomSound.h"

#include "engine/AmbientZone.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <functional>

namespace gk {

void RandomSound::start() {
    // Seeded by the object's path: two sounds do not keep time together, and a run repeats.
    state_ ^= static_cast<uint32_t>(std::hash<std::string>{}(object().path()));
    if (state_ == 0) state_ = 1;
    fullVolume_ = source().volume;
    wait_ = draw(0.3f * minInterval, maxInterval);
}

void RandomSound::update() {
    wait_ -= time().unscaledDeltaTime;
    if (wait_ > 0.0f) return;
    wait_ = draw(minInterval, maxInterval);
    float level = zone ? zone->level() : 1.0f;
    if (level <= 0.0f) return;
    AudioSource& s = source();
    s.volume = fullVolume_ * level;
    s.play();
}

float RandomSound::draw(float from, float to) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    float unit = static_cast<float>(state_ % 100000u) / 100000.0f;
    return from + (std::max(from, to) - from) * unit;
}

// It plays the AudioSource beside it; without one the hook ends here, logged.
AudioSource& RandomSound::source() {
    AudioSource* s = object().getComponent<AudioSource>();
    if (!s) throw MissingReference("an AudioSource on its object");
    return *s;
}

void RandomSound::describe(Fields<RandomSound>& f) {
    f.value("minInterval", &RandomSound::minInterval);
    f.value("maxInterval", &RandomSound::maxInterval);
    f.ref("zone", &RandomSound::zone);
}

} // namespace gk
