/*
 * Serves two doors side by side: volume names choose the button, each button has its own handler,
 * and both handlers move the one player, each to a separate marker.
 */
#include "areas/HouseInFour.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HouseInFour::onTriggerStay(Collider& other) {
    if (other.object().name == "EnterTrigger4") ButtonIn->setActive(true);
    if (other.object().name == "EnterTrigger4_2") ButtonIn2->setActive(true);
}

void HouseInFour::onTriggerExit(Collider& other) {
    // Only the button of the volume that was left is hidden; leaving "EnterTrigger4" while still
    // in "EnterTrigger4_2" keeps the second button up.
    if (other.object().name == "EnterTrigger4") ButtonIn->setActive(false);
    if (other.object().name == "EnterTrigger4_2") ButtonIn2->setActive(false);
}

void HouseInFour::FirstHouseEnter() {
    vec3 goal = SpawnPointfour->transform().position();
    Player->transform().setPosition(goal);
}

// Differs from FirstHouseEnter only in the marker it reads.
void HouseInFour::SecondHouseEnter() {
    vec3 goal = SpawnPointfour2->transform().position();
    Player->transform().setPosition(goal);
}

void HouseInFour::describe(Fields<HouseInFour>& f) {
    f.ref("Player", &HouseInFour::Player);
    f.ref("SpawnPointfour", &HouseInFour::SpawnPointfour);
    f.ref("ButtonIn", &HouseInFour::ButtonIn);
    f.ref("SpawnPointfour2", &HouseInFour::SpawnPointfour2);
    f.ref("ButtonIn2", &HouseInFour::ButtonIn2);
    f.handler("FirstHouseEnter", &HouseInFour::FirstHouseEnter);
    f.handler("SecondHouseEnter", &HouseInFour::SecondHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseInFour)
