/*
 * Ties one leave button to one named volume and, when the button calls the handler, copies the
 * marker's position to the player.
 */
#include "areas/HouseExitThree.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExitThree::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger3") return;
    ButtonExit->setActive(true);
}

void HouseExitThree::onTriggerExit(Collider& other) {
    if (other.object().name != "ExitTrigger3") return;
    ButtonExit->setActive(false);
}

void HouseExitThree::threeHouseEnter() {
    vec3 goal = SpawnPointthreeleave->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExitThree::describe(Fields<HouseExitThree>& f) {
    f.ref("Player", &HouseExitThree::Player);
    f.ref("SpawnPointthreeleave", &HouseExitThree::SpawnPointthreeleave);
    f.ref("ButtonExit", &HouseExitThree::ButtonExit);
    // The handler is registered as threeHouseEnter, not FirstHouseEnter as in the other doors
    // here, so the scene's button must name this one.
    f.handler("threeHouseEnter", &HouseExitThree::threeHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExitThree)
