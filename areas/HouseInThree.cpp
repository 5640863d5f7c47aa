/*
 * Contact with one named volume shows the enter button, losing it hides the button, and a press
 * moves the player to the marker.
 */
#include "areas/HouseInThree.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseInThree::onTriggerStay(Collider& other) {
    // Without this test, other volumes the player passes through would offer this door's button
    // too.
    if (other.object().name != "EnterTrigger3") return;
    ButtonIn->setActive(true);
}

void HouseInThree::onTriggerExit(Collider& other) {
    if (other.object().name != "EnterTrigger3") return;
    ButtonIn->setActive(false);
}

void HouseInThree::FirstHouseEnter() {
    vec3 goal = SpawnPointthree->transform().position();
    Player->transform().setPosition(goal);
}

void HouseInThree::describe(Fields<HouseInThree>& f) {
    f.ref("Player", &HouseInThree::Player);
    f.ref("SpawnPointthree", &HouseInThree::SpawnPointthree);
    f.ref("ButtonIn", &HouseInThree::ButtonIn);
    f.handler("FirstHouseEnter", &HouseInThree::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseInThree)
