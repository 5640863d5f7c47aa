#include "monsters/chase.h"

#include "engine/Math.h"
#include "engine/Registry.h"

#include <cmath>

namespace gk {

namespace {

// Degrees between two directions, in double precision so that the strict 40-degree boundary
// falls where the positions put it.
double degreesBetween(const vec3& a, const vec3& b) {
    glm::dvec3 da(a), db(b);
    return glm::degrees(std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)));
}

} // namespace

void chase::start() {}

void chase::update() {
    Transform& self = transform();
    vec3 toPlayer = player->transform().position() - self.position();
    double angle = degreesBetween(toPlayer, self.forward());
    float distance = glm::length(toPlayer);
    if (!(angle < kSightAngle && distance < kSightDistance)) {
        setStates(true, false, false);
        return;
    }
    toPlayer.y = 0.0f;
    // Straight above or below there is no way to face: the monster keeps its facing.
    if (glm::length(toPlayer) > 0.0f) self.setRotation(slerp(self.rotation(), lookRotation(toPlayer, kUp), kTurnFactor));
    if (glm::length(toPlayer) > kStopDistance) {
        self.setPosition(self.position() + self.forward() * kStep);
        setStates(false, true, false);
        return;
    }
    setStates(false, false, true);
}

void chase::setStates(bool idle, bool walking, bool attacking) {
    isIdle_ = idle;
    isWalking_ = walking;
    isAttacking_ = attacking;
}

void chase::describe(Fields<chase>& f) { f.ref("player", &chase::player); }

} // namespace gk

GK_COMPONENT(chase)
