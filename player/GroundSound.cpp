#include "player/GroundSound.h"

#include "engine/Registry.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace gk {

// The boxes of the shown objects: looked up at every step, so kept at hand instead of searched.
// Never freed: a world that outlives the program's static objects (a test's at exit) still
// disables its boxes.
std::vector<GroundSound*>& GroundSound::shown() {
    static auto* boxes = new std::vector<GroundSound*>;
    return *boxes;
}

void GroundSound::onEnable() {
    if (std::find(shown().begin(), shown().end(), this) == shown().end()) shown().push_back(this);
}

void GroundSound::onDisable() { std::erase(shown(), this); }

void GroundSound::onDestroy() { std::erase(shown(), this); }

bool GroundSound::contains(const vec3& world) const {
    vec3 local = transform().inverseTransformPoint(world);
    vec3 half = 0.5f * size;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

const std::string* GroundSound::at(const vec3& world) {
    const GroundSound* best = nullptr;
    for (const GroundSound* g : shown())
        if (g->contains(world) && (!best || g->volume() < best->volume())) best = g;
    return best ? &best->clip : nullptr;
}

void GroundSound::describe(Fields<GroundSound>& f) {
    f.value("clip", &GroundSound::clip);
    f.value("size", &GroundSound::size);
}

} // namespace gk

GK_COMPONENT(GroundSound)
