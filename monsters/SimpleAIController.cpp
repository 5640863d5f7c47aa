/*
 * Steers its object by turning part of the way and then stepping along the new facing, so it
 * curves towards the target.
 */
#include "monsters/SimpleAIController.h"

#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace gk {

void SimpleAIController::update() {
    if (followTarget) Seek();
}

void SimpleAIController::Seek() {
    vec3 toTarget = target->transform().position() - transform().position();
    // At a stopping distance of 0 this also returns when both positions coincide, before
    // lookRotation() would get a zero direction.
    if (!(glm::length(toTarget) > stoppingDistance)) return;
    // At 60 frames a second t is 12 / 60 = 0.2, a fifth of the remaining turn; the cap stops long
    // frames from turning past the target.
    float t = std::min(1.0f, kTurnRate * time().deltaTime);
    transform().setRotation(slerp(transform().rotation(), lookRotation(toTarget, kUp), t));
    transform().setPosition(transform().position() + transform().forward() * (speed * time().deltaTime));
}

void SimpleAIController::onTriggerEnter(Collider&) {
    if (destroyOnCollision) scene().destroy(object());
}

void SimpleAIController::describe(Fields<SimpleAIController>& f) {
    f.ref("target", &SimpleAIController::target);
    f.value("followTarget", &SimpleAIController::followTarget);
    f.value("speed", &SimpleAIController::speed);
    f.value("stoppingDistance", &SimpleAIController::stoppingDistance);
    f.value("destroyOnCollision", &SimpleAIController::destroyOnCollision);
}

} // namespace gk

GK_COMPONENT(SimpleAIController)
