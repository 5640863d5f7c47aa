#include "monsters/Chase.h"

#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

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

void Chase::start() { anim = object().getRef<AnimationController>(); }

bool Chase::sees(const Transform& self, const vec3& point) {
    vec3 to = point - self.position();
    return degreesBetween(to, self.forward()) < kSightAngle && glm::length(to) < kSightDistance;
}

void Chase::update() {
    Transform& self = transform();
    vec3 toPlayer = player->transform().position() - self.position();
    if (!sees(self, player->transform().position())) {
        anim->setBool("isIdle", true);
        anim->setBool("isWalking", false);
        anim->setBool("isAttacking", false);
        return;
    }
    toPlayer.y = 0.0f;
    const float seconds = time().unscaledDeltaTime;
    // Straight above or below there is no way to face: the monster keeps its facing.
    if (glm::length(toPlayer) > 0.0f)
        self.setRotation(slerp(self.rotation(), lookRotation(toPlayer, kUp), tunedShare(kTurnFactor, seconds)));
    anim->setBool("isIdle", false);
    if (glm::length(toPlayer) > kStopDistance) {
        self.setPosition(self.position() + self.forward() * (kStep * tunedFrames(seconds)));
        anim->setBool("isWalking", true);
        anim->setBool("isAttacking", false);
        return;
    }
    anim->setBool("isAttacking", true);
    anim->setBool("isWalking", false);
}

void Chase::describe(Fields<Chase>& f) { f.ref("player", &Chase::player); }

} // namespace gk

GK_COMPONENT_AS(Chase, "chase")
