/*
 * Runs a hinged door from flags: the reports set inTrigger, the button handlers set open and
 * close, and update offers a button, turns the door and withdraws what no longer applies.
 */
#include "puzzles/DoorSwing.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace gk {

void DoorSwing::update() {
    offerButton();
    // The limit scales with the frame: 0.02 s allows 4 degrees, so the full 90 take about 0.45 s.
    swingDoor(transform(), open, time().deltaTime);
    withdrawButtons();
}

void DoorSwing::offerButton() {
    if (!inTrigger) return;
    if (!close) ButtonClose->setActive(true);
    else if (unlocked()) ButtonOpen->setActive(true);
}

void DoorSwing::withdrawButtons() {
    if (open) ButtonOpen->setActive(false);
    else ButtonClose->setActive(false);
    if (inTrigger) return;
    ButtonClose->setActive(false);
    ButtonOpen->setActive(false);
}

void DoorSwing::onGui() {
    if (!inTrigger || open) textClosed->setActive(false);
    else textClosed->setActive(!unlocked());
}

// Any collider leaving withdraws the buttons, even with the player still inside.
void DoorSwing::onTriggerExit(Collider&) { inTrigger = false; }

void DoorSwing::OpenButton() {
    open = true;
    close = false;
}

void DoorSwing::CloseButton() {
    open = false;
    close = true;
}

} // namespace gk
