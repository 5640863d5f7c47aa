#include "puzzles/DoorScript.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "puzzles/DoorSwing.h"

namespace gk {

void DoorScript::update() {
    offerButton();
    swingDoor(transform(), open, time().deltaTime);
    withdrawButtons();
}

void DoorScript::offerButton() {
    if (!inTrigger) return;
    if (!close) ButtonClose->setActive(true);
    else if (doorKey) ButtonOpen->setActive(true);
}

void DoorScript::withdrawButtons() {
    if (open) ButtonOpen->setActive(false);
    else ButtonClose->setActive(false);
    if (inTrigger) return;
    ButtonClose->setActive(false);
    ButtonOpen->setActive(false);
}

void DoorScript::onGui() {
    if (!inTrigger || open) textClosed->setActive(false);
    else textClosed->setActive(!doorKey);
}

void DoorScript::onTriggerEnter(Collider&) { inTrigger = true; }

void DoorScript::onTriggerExit(Collider&) { inTrigger = false; }

void DoorScript::OpenButton() {
    open = true;
    close = false;
}

void DoorScript::CloseButton() {
    open = false;
    close = true;
}

void DoorScript::describe(Fields<DoorScript>& f) {
    f.shared("doorKey", &DoorScript::doorKey);
    f.value("open", &DoorScript::open);
    f.value("close", &DoorScript::close);
    f.value("inTrigger", &DoorScript::inTrigger);
    f.ref("textClosed", &DoorScript::textClosed);
    f.ref("ButtonOpen", &DoorScript::ButtonOpen);
    f.ref("ButtonClose", &DoorScript::ButtonClose);
    f.handler("OpenButton", &DoorScript::OpenButton);
    f.handler("CloseButton", &DoorScript::CloseButton);
}

} // namespace gk

GK_COMPONENT(DoorScript)
