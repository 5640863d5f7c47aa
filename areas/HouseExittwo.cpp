/*
 * Offers a button while one named volume reports contact, withdraws it on leaving, and moves the
 * player to the marker when pressed.
 */
#include "areas/HouseExittwo.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExittwo::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger2") return;
    ButtonExit->setActive(true);
}

void HouseExittwo::onTriggerExit(Collider& other) {
    if (other.object().name != "ExitTrigger2") return;
    ButtonExit->setActive(false);
}

void HouseExittwo::FirstHouseEnter() {
    // Read at the press, not stored earlier, so a marker that has moved since the scene began
    // gives its current position.
    vec3 goal = SpawnPointtwoleave->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExittwo::describe(Fields<HouseExittwo>& f) {
    f.ref("Player", &HouseExittwo::Player);
    f.ref("SpawnPointtwoleave", &HouseExittwo::SpawnPointtwoleave);
    f.ref("ButtonExit", &HouseExittwo::ButtonExit);
    f.handler("FirstHouseEnter", &HouseExittwo::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExittwo)
