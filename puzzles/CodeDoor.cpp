#include "puzzles/CodeDoor.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "puzzles/DoorSwing.h"

namespace gk {

void CodeDoor::update() {
    offerButton();
    swingDoor(transform(), open, time().deltaTime);
    withdrawButtons();
}

void CodeDoor::offerButton() {
    if (!inTrigger) return;
    if (!close) ButtonClose->setActive(true);
    else if (doorKey) ButtonOpen->setActive(true);
}

void CodeDoor::withdrawButtons() {
    if (open) ButtonOpen->setActive(false);
    else ButtonClose->setActive(false);
    if (inTrigger) return;
    ButtonClose->setActive(false);
    ButtonOpen->setActive(false);
}

void CodeDoor::onGui() {
    if (!inTrigger || open) textClosed->setActive(false);
    else textClosed->setActive(!doorKey);
}

void CodeDoor::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    inTrigger = true;
}

void CodeDoor::onTriggerExit(Collider&) { inTrigger = false; }

void CodeDoor::OpenButton() {
    engine().analytics().logEvent("OpenDoorCOde");
    open = true;
    close = false;
}

void CodeDoor::CloseButton() {
    open = false;
    close = true;
}

void CodeDoor::describe(Fields<CodeDoor>& f) {
    f.shared("doorKey", &CodeDoor::doorKey);
    f.value("open", &CodeDoor::open);
    f.value("close", &CodeDoor::close);
    f.value("inTrigger", &CodeDoor::inTrigger);
    f.ref("textClosed", &CodeDoor::textClosed);
    f.ref("ButtonOpen", &CodeDoor::ButtonOpen);
    f.ref("ButtonClose", &CodeDoor::ButtonClose);
    f.handler("OpenButton", &CodeDoor::OpenButton);
    f.handler("CloseButton", &CodeDoor::CloseButton);
}

} // namespace gk

GK_COMPONENT(CodeDoor)
