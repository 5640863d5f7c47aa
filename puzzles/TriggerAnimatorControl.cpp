/*
 * Turns the player's entering and leaving into animation triggers: both reports filter on the
 * "Player" tag, then go through fire, which looks the controller up on each call.
 */
#include "puzzles/TriggerAnimatorControl.h"

#include "engine/AnimationController.h"
#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void TriggerAnimatorControl::onTriggerEnter(Collider& other) {
    if (other.object().tag == "Player") fire(nameTrigger);
}

void TriggerAnimatorControl::onTriggerExit(Collider& other) {
    if (other.object().tag == "Player") fire(nameTrigger2);
}

void TriggerAnimatorControl::fire(const std::string& trigger) {
    AnimationController* controller = animatedObject->getComponent<AnimationController>();
    // Throws with the field's name instead of silently dropping the trigger when the prop carries
    // no controller.
    if (!controller) throw MissingReference("animatedObject (no animation controller)");
    controller->setTrigger(trigger);
}

void TriggerAnimatorControl::describe(Fields<TriggerAnimatorControl>& f) {
    f.value("nameTrigger", &TriggerAnimatorControl::nameTrigger);
    f.value("nameTrigger2", &TriggerAnimatorControl::nameTrigger2);
    f.ref("animatedObject", &TriggerAnimatorControl::animatedObject);
}

} // namespace gk

GK_COMPONENT(TriggerAnimatorControl)
