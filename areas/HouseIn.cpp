/*
 * Offers the enter button on contact with one named volume, moves the player on a press, and also
 * relocates whatever collider leaves contact.
 */
#include "areas/HouseIn.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseIn::onTriggerStay(Collider& other) {
    if (other.object().name != "EnterTrigger") return;
    ButtonIn->setActive(true);
}

void HouseIn::onTriggerExit(Collider& other) {
    // Must stay above the name test: below it, only "EnterTrigger" would be put at WarpExit, and
    // colliders with other names would stay where they are.
    other.object().transform().setPosition(WarpExit->transform().position());
    if (other.object().name != "EnterTrigger") return;
    ButtonIn->setActive(false);
}

void HouseIn::FirstHouseEnter() {
    vec3 goal = TeleportGoal->transform().position();
    PlayerTransform->transform().setPosition(goal);
}

void HouseIn::describe(Fields<HouseIn>& f) {
    f.ref("PlayerTransform", &HouseIn::PlayerTransform);
    f.ref("TeleportGoal", &HouseIn::TeleportGoal);
    f.ref("WarpExit", &HouseIn::WarpExit);
    f.ref("ButtonIn", &HouseIn::ButtonIn);
    f.handler("FirstHouseEnter", &HouseIn::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseIn)
