/*
 * Picks one of three prompts when the player enters the volume, and swaps the scene over to the
 * ending when `getinCar` runs. The choice rests on two shared facts, read afresh at each entry,
 * and leaving clears whichever prompt was shown.
 */
#include "areas/CarTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void CarTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    // Repair is tested before the key: with `carKey` true but `carRepaired` false, the player
    // still sees the repair notice.
    if (!fact::carRepaired) {
        textFixCar->setActive(true);
    } else if (!fact::carKey) {
        textGetKey->setActive(true);
    } else {
        takeKeyButton->setActive(true);
    }
}

// Any collider leaving hides all three, whatever its tag.
void CarTrigger::onTriggerExit(Collider&) {
    takeKeyButton->setActive(false);
    textGetKey->setActive(false);
    textFixCar->setActive(false);
}

// Tests neither fact itself: it relies on its button being shown only when both hold.
void CarTrigger::getinCar() {
    player->setActive(false);
    animCar->setActive(true);
    canvas->setActive(false);
    takeKeyButton->setActive(false);
    gorrakOutside->setActive(false);
    gate->setActive(false);
    car->setActive(false);
    finalPanel->setActive(true);
    gorrakReal->setActive(false);
}

void CarTrigger::describe(Fields<CarTrigger>& f) {
    f.ref("textGetKey", &CarTrigger::textGetKey);
    f.ref("textFixCar", &CarTrigger::textFixCar);
    f.ref("takeKeyButton", &CarTrigger::takeKeyButton);
    f.ref("player", &CarTrigger::player);
    f.ref("canvas", &CarTrigger::canvas);
    f.ref("animCar", &CarTrigger::animCar);
    f.ref("gorrakOutside", &CarTrigger::gorrakOutside);
    f.ref("gate", &CarTrigger::gate);
    f.ref("car", &CarTrigger::car);
    f.ref("finalPanel", &CarTrigger::finalPanel);
    f.ref("gorrakReal", &CarTrigger::gorrakReal);
    f.handler("getinCar", &CarTrigger::getinCar);
}

} // namespace gk

GK_COMPONENT(CarTrigger)
