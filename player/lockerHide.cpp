/*
 * Hides the player in favour of the locker's camera and brings it back. The volume's reports keep
 * Intrigger and the hide button in step, and the two handlers switch camera, player and buttons
 * together.
 */
#include "player/lockerHide.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void lockerHide::onTriggerStay(Collider&) {
    Inbutton->setActive(true);
    // Set again on each stay report, so one collider's exit is undone by the next report of
    // another still inside.
    Intrigger = true;
}

void lockerHide::onTriggerExit(Collider&) {
    Inbutton->setActive(false);
    Intrigger = false;
}

void lockerHide::Enterr() {
    Lockercamera->setActive(true);
    Player->setActive(false);
    Inbutton->setActive(false);
    ExitButton->setActive(true);
}

void lockerHide::Exitt() {
    Lockercamera->setActive(false);
    Player->setActive(true);
    ExitButton->setActive(false);
    // With the volume reported empty, neither button is left showing.
    if (Intrigger) Inbutton->setActive(true);
}

void lockerHide::describe(Fields<lockerHide>& f) {
    f.ref("Lockercamera", &lockerHide::Lockercamera);
    f.ref("Player", &lockerHide::Player);
    f.ref("Inbutton", &lockerHide::Inbutton);
    f.ref("ExitButton", &lockerHide::ExitButton);
    f.value("Intrigger", &lockerHide::Intrigger);
    f.handler("Enterr", &lockerHide::Enterr);
    f.handler("Exitt", &lockerHide::Exitt);
}

} // namespace gk

GK_COMPONENT(lockerHide)
