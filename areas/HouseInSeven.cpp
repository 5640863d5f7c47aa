/*
 * Links one named volume to the enter button, and the button to a move that puts the player at the
 * marker.
 */
#include "areas/HouseInSeven.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseInSeven::onTriggerStay(Collider& other) {
    if (other.object().name != "EnterTrigger7") return;
    ButtonIn->setActive(true);
}

void HouseInSeven::onTriggerExit(Collider& other) {
    // Without this test, leaving some other volume would hide the button while the player still
    // stands at the door.
    if (other.object().name != "EnterTrigger7") return;
    ButtonIn->setActive(false);
}

void HouseInSeven::FirstHouseEnter() {
    vec3 goal = SpawnPointSeven->transform().position();
    Player->transform().setPosition(goal);
}

void HouseInSeven::describe(Fields<HouseInSeven>& f) {
    f.ref("Player", &HouseInSeven::Player);
    f.ref("SpawnPointSeven", &HouseInSeven::SpawnPointSeven);
    f.ref("ButtonIn", &HouseInSeven::ButtonIn);
    f.handler("FirstHouseEnter", &HouseInSeven::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseInSeven)
