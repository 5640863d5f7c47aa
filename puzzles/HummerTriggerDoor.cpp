/*
 * Breaks a boarded door in steps. The stay reports set inTriggerDoor once fact::roofHammer is
 * true, and update works out from it and the broke_ flags which buttons show in each frame. A
 * button's handler only marks its board and lets it fall, so the next button appears at a later
 * update.
 */
#include "puzzles/HummerTriggerDoor.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void HummerTriggerDoor::start() {
    brokeButton_a->setActive(false);
    brokeButton_b->setActive(false);
    brokeButton_c->setActive(false);
}

// Any collider counts, at every physics step.
void HummerTriggerDoor::onTriggerStay(Collider&) {
    if (fact::roofHammer) inTriggerDoor = true;
    else texte->setActive(true);
}

// One collider leaving clears the flag even if another is still inside; with the hammer taken, the
// other's next stay report sets it again.
void HummerTriggerDoor::onTriggerExit(Collider&) {
    inTriggerDoor = false;
    if (!fact::roofHammer) texte->setActive(false);
}

void HummerTriggerDoor::hideAllButtons() {
    brokeButton_a->setActive(false);
    brokeButton_b->setActive(false);
    brokeButton_c->setActive(false);
    DoorOpenButton->setActive(false);
}

void HummerTriggerDoor::update() {
    if (!broken) DoorOpenButton->setActive(false);
    if (!inTriggerDoor) hideAllButtons();
    // Worked out before the buttons are chosen, so the update that first sees all three flags
    // already offers the door button.
    if (broke_a && broke_b && broke_c) broken = true;
    if (!inTriggerDoor) return;
    brokeButton_a->setActive(true);
    // Each button waits for the boards before it: with only broke_a set, a and b show and c does
    // not.
    if (fact::roofHammer && broke_a) brokeButton_b->setActive(true);
    if (fact::roofHammer && broke_a && broke_b) brokeButton_c->setActive(true);
    if (!fact::roofHammer || !broken) return;
    // Undoes the lines above within the same update, leaving the door button as the only one
    // shown.
    brokeButton_c->setActive(false);
    brokeButton_b->setActive(false);
    brokeButton_a->setActive(false);
    DoorOpenButton->setActive(true);
}

void HummerTriggerDoor::Broke_a() {
    broke_a = true;
    knockOff(*rb_a);
}

void HummerTriggerDoor::Broke_b() {
    broke_b = true;
    knockOff(*rb_b);
}

void HummerTriggerDoor::Broke_c() {
    broke_c = true;
    knockOff(*rb_c);
}

void HummerTriggerDoor::knockOff(RigidBody& board) {
    // Must be read before the next call clears it, or a board already lying loose could not be
    // told from one still held.
    bool held = board.isKinematic;
    board.setKinematic(false);
    if (held) board.setVelocity(transform().forward() * knockSpeed);
}

void HummerTriggerDoor::describe(Fields<HummerTriggerDoor>& f) {
    f.ref("DoorOpenButton", &HummerTriggerDoor::DoorOpenButton);
    f.value("broken", &HummerTriggerDoor::broken);
    f.ref("rb_a", &HummerTriggerDoor::rb_a);
    f.ref("rb_c", &HummerTriggerDoor::rb_c);
    f.ref("rb_b", &HummerTriggerDoor::rb_b);
    f.ref("texte", &HummerTriggerDoor::texte);
    f.ref("brokeButton_a", &HummerTriggerDoor::brokeButton_a);
    f.ref("brokeButton_b", &HummerTriggerDoor::brokeButton_b);
    f.ref("brokeButton_c", &HummerTriggerDoor::brokeButton_c);
    f.value("broke_a", &HummerTriggerDoor::broke_a);
    f.value("broke_b", &HummerTriggerDoor::broke_b);
    f.value("broke_c", &HummerTriggerDoor::broke_c);
    f.value("knockSpeed", &HummerTriggerDoor::knockSpeed);
    f.handler("Broke_a", &HummerTriggerDoor::Broke_a);
    f.handler("Broke_b", &HummerTriggerDoor::Broke_b);
    f.handler("Broke_c", &HummerTriggerDoor::Broke_c);
}

} // namespace gk

GK_COMPONENT(HummerTriggerDoor)
