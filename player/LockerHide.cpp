/*
 * Trigger reports and two button handlers share Intrigger, which remembers whether the last report
 * was a stay or an exit. Enterr leaves it untouched, and Exitt reads it to decide which button
 * follows.
 */
#include "player/LockerHide.h"

#include "engine/Registry.h"

namespace gk {

void LockerHide::onTriggerStay(Collider&) {
    Inbutton->setActive(true);
    Intrigger = true;
}

void LockerHide::onTriggerExit(Collider&) {
    Inbutton->setActive(false);
    Intrigger = false;
}

void LockerHide::Enterr() {
    Lockercamera->setActive(true);
    Player->setActive(false);
    Inbutton->setActive(false);
    ExitButton->setActive(true);
}

void LockerHide::Exitt() {
    Lockercamera->setActive(false);
    Player->setActive(true);
    ExitButton->setActive(false);
    // If no exit report came while hidden, Intrigger is still true and the hide button returns;
    // after one, it stays hidden.
    if (Intrigger) Inbutton->setActive(true);
}

void LockerHide::describe(Fields<LockerHide>& f) {
    f.ref("Lockercamera", &LockerHide::Lockercamera);
    f.ref("Player", &LockerHide::Player);
    f.ref("Inbutton", &LockerHide::Inbutton);
    f.ref("ExitButton", &LockerHide::ExitButton);
    f.value("Intrigger", &LockerHide::Intrigger);
    f.handler("Enterr", &LockerHide::Enterr);
    f.handler("Exitt", &LockerHide::Exitt);
}

} // namespace gk

GK_COMPONENT_AS(LockerHide, "lockerHide")
