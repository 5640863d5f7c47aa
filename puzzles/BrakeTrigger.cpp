/*
 * Offers a start button while the player is inside the trigger, and swaps between normal play and
 * a separate camera by switching objects on and off. The trigger callbacks control only the
 * button; startGame and stopGame make the swap, and the references they use must be filled.
 */
#include "puzzles/BrakeTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void BrakeTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    btnStart->setActive(true);
}

void BrakeTrigger::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    btnStart->setActive(false);
}

void BrakeTrigger::startGame() {
    // Hidden here and not left to onTriggerExit, since the player is about to be deactivated while
    // still inside the volume.
    btnStart->setActive(false);
    Player->setActive(false);
    camGame->setActive(true);
    joystick->setActive(false);
    thisObj->setActive(false);
}

void BrakeTrigger::stopGame() {
    thisObj->setActive(true);
    joystick->setActive(true);
    camGame->setActive(false);
    Player->setActive(true);
}

void BrakeTrigger::describe(Fields<BrakeTrigger>& f) {
    f.ref("thisObj", &BrakeTrigger::thisObj);
    f.ref("btnStart", &BrakeTrigger::btnStart);
    f.ref("camGame", &BrakeTrigger::camGame);
    f.ref("Player", &BrakeTrigger::Player);
    f.ref("joystick", &BrakeTrigger::joystick);
    f.handler("startGame", &BrakeTrigger::startGame);
    f.handler("stopGame", &BrakeTrigger::stopGame);
}

} // namespace gk

GK_COMPONENT(BrakeTrigger)
