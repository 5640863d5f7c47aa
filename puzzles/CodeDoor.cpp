#include "puzzles/CodeDoor.h"

#include "engine/Analytics.h"
#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void CodeDoor::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    inTrigger = true;
}

void CodeDoor::OpenButton() {
    engine().analytics().logEvent("OpenDoorCOde");
    DoorSwing::OpenButton();
}

void CodeDoor::describe(Fields<CodeDoor>& f) {
    f.shared("doorKey", &CodeDoor::doorKey);
    describeDoor(f);
}

} // namespace gk

GK_COMPONENT(CodeDoor)
