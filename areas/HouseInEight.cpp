/*
 * One volume drives two things: a notice that needs only presence, and a button that also needs
 * the red key. A press then moves the player to the marker.
 */
#include "areas/HouseInEight.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void HouseInEight::onTriggerStay(Collider& other) {
    if (other.object().name != "EnterTrigger8") return;
    Texteee->setActive(true);
    if (fact::redKey) ButtonIn->setActive(true);
}

void HouseInEight::onTriggerExit(Collider& other) {
    if (other.object().name != "EnterTrigger8") return;
    // Both are hidden without reading the flag, so neither stays up after the exit, whatever the
    // key's state was.
    Texteee->setActive(false);
    ButtonIn->setActive(false);
}

void HouseInEight::FirstHouseEnter() {
    vec3 goal = SpawnPointSeven->transform().position();
    Player->transform().setPosition(goal);
}

void HouseInEight::describe(Fields<HouseInEight>& f) {
    f.ref("Player", &HouseInEight::Player);
    f.ref("SpawnPointSeven", &HouseInEight::SpawnPointSeven);
    f.ref("ButtonIn", &HouseInEight::ButtonIn);
    f.ref("Texteee", &HouseInEight::Texteee);
    f.handler("FirstHouseEnter", &HouseInEight::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseInEight)
