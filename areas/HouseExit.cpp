/*
 * Trigger reports switch the leave button on and off by volume name, and pressing it copies the
 * marker's position to the player.
 */
#include "areas/HouseExit.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExit::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger") return;
    ButtonExit->setActive(true);
}

void HouseExit::onTriggerExit(Collider& other) {
    if (other.object().name != "ExitTrigger") return;
    ButtonExit->setActive(false);
}

// Does not hide the button itself; that happens when the exit report for the volume arrives.
void HouseExit::FirstHouseEnter() {
    vec3 goal = SpawnPointExit->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExit::describe(Fields<HouseExit>& f) {
    f.ref("Player", &HouseExit::Player);
    f.ref("SpawnPointExit", &HouseExit::SpawnPointExit);
    f.ref("ButtonExit", &HouseExit::ButtonExit);
    f.handler("FirstHouseEnter", &HouseExit::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExit)
