/*
 * Lets the player open a door once with the E key from inside this volume. OpenBool, which this
 * code only reads, chooses between the closed text and the open prompt.
 */
#include "puzzles/DoorCloseOpen.h"

#include "engine/AnimationController.h"
#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace gk {

void DoorCloseOpen::onTriggerStay(Collider& other) {
    if (other.object().tag != "Player") return;
    if (!OpenBool) {
        TextClose->setActive(true);
        return;
    }
    TextOpen->setActive(true);
    if (!input().getKey("E")) return;
    AnimationController* controller = Door->getComponent<AnimationController>();
    // Thrown before the prompt is hidden or this object destroyed, so a door set up without a
    // controller does not use up the trigger.
    if (!controller) throw MissingReference("Door (no animation controller)");
    controller->setTrigger(NameTriggers);
    // Hidden before the destroy, since the exit step that normally hides it belongs to this
    // object.
    TextOpen->setActive(false);
    scene().destroy(object());
}

void DoorCloseOpen::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    TextClose->setActive(false);
    TextOpen->setActive(false);
}

void DoorCloseOpen::describe(Fields<DoorCloseOpen>& f) {
    f.ref("TextOpen", &DoorCloseOpen::TextOpen);
    f.ref("TextClose", &DoorCloseOpen::TextClose);
    f.ref("Door", &DoorCloseOpen::Door);
    f.value("NameTriggers", &DoorCloseOpen::NameTriggers);
    f.value("OpenBool", &DoorCloseOpen::OpenBool);
}

} // namespace gk

GK_COMPONENT(DoorCloseOpen)
