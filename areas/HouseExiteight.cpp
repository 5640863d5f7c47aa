/*
 * Stay and exit reports from one named volume drive the button, and the button's handler sets the
 * player's position from the marker.
 */
#include "areas/HouseExiteight.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseExiteight::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger8") return;
    ButtonIn->setActive(true);
}

void HouseExiteight::onTriggerExit(Collider& other) {
    if (other.object().name != "ExitTrigger8") return;
    ButtonIn->setActive(false);
}

void HouseExiteight::FirstHouseEnter() {
    vec3 goal = SpawnPointSeven->transform().position();
    Player->transform().setPosition(goal);
}

void HouseExiteight::describe(Fields<HouseExiteight>& f) {
    // The strings are the names scene files use, so a member can be renamed only while its string
    // stays the same.
    f.ref("Player", &HouseExiteight::Player);
    f.ref("SpawnPointSeven", &HouseExiteight::SpawnPointSeven);
    f.ref("ButtonIn", &HouseExiteight::ButtonIn);
    f.handler("FirstHouseEnter", &HouseExiteight::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseExiteight)
