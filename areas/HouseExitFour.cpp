/*
 * Runs two independent doors from one component: the reporting volume's name picks which button is
 * switched, and each button's handler moves the same player to its own marker.
 */
#include "areas/HouseExitFour.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExitFour::onTriggerStay(Collider& other) {
    // There is no early return as in a single door, because a name that fails the first test must
    // still reach the second.
    if (other.object().name == "ExitTrigger4") ButtonExit->setActive(true);
    if (other.object().name == "ExitTrigger4_2") ButtonExit2->setActive(true);
}

void HouseExitFour::onTriggerExit(Collider& other) {
    if (other.object().name == "ExitTrigger4") ButtonExit->setActive(false);
    if (other.object().name == "ExitTrigger4_2") ButtonExit2->setActive(false);
}

void HouseExitFour::FirstHouseEnter() {
    vec3 goal = SpawnPointfourleave->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExitFour::SecondHouseEnter() {
    vec3 goal = SpawnPointfourleave2->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExitFour::describe(Fields<HouseExitFour>& f) {
    f.ref("Player", &HouseExitFour::Player);
    f.ref("SpawnPointfourleave", &HouseExitFour::SpawnPointfourleave);
    f.ref("ButtonExit", &HouseExitFour::ButtonExit);
    f.ref("SpawnPointfourleave2", &HouseExitFour::SpawnPointfourleave2);
    f.ref("ButtonExit2", &HouseExitFour::ButtonExit2);
    // Each button reaches its door through these names, so swapping the two handlers would send
    // the player to the other marker.
    f.handler("FirstHouseEnter", &HouseExitFour::FirstHouseEnter);
    f.handler("SecondHouseEnter", &HouseExitFour::SecondHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExitFour)
