/*
 * Opens on the fact that CodePanel sets, adding a player check and a log entry to DoorSwing.
 */
#include "puzzles/CodeDoor.h"

#include "engine/Analytics.h"
#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "state/Facts.h"

namespace gk {

void CodeDoor::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    inTrigger = true;
}

bool CodeDoor::unlocked() const { return fact::codeTyped; }

void CodeDoor::OpenButton() {
    engine().analytics().logEvent("OpenDoorCOde");
    // The qualified name reaches the inherited step; unqualified, this would call itself
    // endlessly.
    DoorSwing::OpenButton();
}

void CodeDoor::describe(Fields<CodeDoor>& f) { describeDoor(f); }

} // namespace gk

GK_COMPONENT(CodeDoor)
