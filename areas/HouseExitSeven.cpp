/*
 * Shows or hides one button as its volume reports contact, and on a press puts the player at the
 * marker.
 */
#include "areas/HouseExitSeven.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExitSeven::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger7") return;
    ButtonExit->setActive(true);
}

void HouseExitSeven::onTriggerExit(Collider& other) {
    if (other.object().name != "ExitTrigger7") return;
    ButtonExit->setActive(false);
}

// Relies on the button being hidden outside the volume: the move itself has no test of where the
// player is.
void HouseExitSeven::FirstHouseEnter() {
    vec3 goal = SpawnPointseven->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExitSeven::describe(Fields<HouseExitSeven>& f) {
    f.ref("Player", &HouseExitSeven::Player);
    f.ref("SpawnPointseven", &HouseExitSeven::SpawnPointseven);
    f.ref("ButtonExit", &HouseExitSeven::ButtonExit);
    f.handler("FirstHouseEnter", &HouseExitSeven::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExitSeven)
