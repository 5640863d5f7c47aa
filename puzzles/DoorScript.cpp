/*
 * Adds the entry report and the shared key flag to the behaviour inherited from DoorSwing.
 */
#include "puzzles/DoorScript.h"

#include "engine/Registry.h"

namespace gk {

void DoorScript::onTriggerEnter(Collider&) { inTrigger = true; }

void DoorScript::describe(Fields<DoorScript>& f) {
    f.shared("doorKey", &DoorScript::doorKey);
    describeDoor(f);
}

} // namespace gk

GK_COMPONENT(DoorScript)
