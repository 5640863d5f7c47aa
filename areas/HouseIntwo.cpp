/*
 * While contact lasts, the pliers flag chooses between showing a notice and showing the enter
 * button; leaving clears both, and a press moves the player to the marker.
 */
#include "areas/HouseIntwo.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void HouseIntwo::onTriggerStay(Collider& other) {
    if (other.object().name != "EnterTrigger2") return;
    if (!fact::pliers) Textee->setActive(true);
    if (fact::pliers) ButtonIn->setActive(true);
}

void HouseIntwo::onTriggerExit(Collider& other) {
    if (other.object().name != "EnterTrigger2") return;
    // Hides the notice even when the pliers are now held, because the stay handler only shows it
    // and does not take it down.
    Textee->setActive(false);
    ButtonIn->setActive(false);
}

void HouseIntwo::FirstHouseEnter() {
    vec3 goal = SpawnPointtwo->transform().position();
    Player->transform().setPosition(goal);
}

void HouseIntwo::describe(Fields<HouseIntwo>& f) {
    f.ref("Player", &HouseIntwo::Player);
    f.ref("SpawnPointtwo", &HouseIntwo::SpawnPointtwo);
    f.ref("ButtonIn", &HouseIntwo::ButtonIn);
    f.ref("Textee", &HouseIntwo::Textee);
    f.handler("FirstHouseEnter", &HouseIntwo::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(HouseIntwo)
