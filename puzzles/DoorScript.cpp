/*
 * Gives DoorSwing what it leaves to each door: who may come in, and the fact that unlocks it.
 */
#include "puzzles/DoorScript.h"

#include "engine/Registry.h"
#include "state/Facts.h"

namespace gk {

void DoorScript::onTriggerEnter(Collider&) { inTrigger = true; }

bool DoorScript::unlocked() const { return fact::doorKey; }

void DoorScript::describe(Fields<DoorScript>& f) { describeDoor(f); }

} // namespace gk

GK_COMPONENT(DoorScript)
