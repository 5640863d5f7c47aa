/*
 * Swaps the player for a camera and one button for the other. The state lives only in which
 * objects are active: the trigger reports set the buttons, while get and exit are mirror images
 * that set all four objects.
 */
#include "player/HideObjectTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HideObjectTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    GetButton->setActive(true);
    ExitButton->setActive(false);
}

void HideObjectTrigger::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    GetButton->setActive(false);
    ExitButton->setActive(false);
}

void HideObjectTrigger::get() {
    player->setActive(false);
    cam->setActive(true);
    GetButton->setActive(false);
    ExitButton->setActive(true);
}

void HideObjectTrigger::exit() {
    player->setActive(true);
    cam->setActive(false);
    // The player reappears where it hid, so the hide button is offered here at once instead of
    // waiting for a new enter report.
    GetButton->setActive(true);
    ExitButton->setActive(false);
}

void HideObjectTrigger::describe(Fields<HideObjectTrigger>& f) {
    f.ref("player", &HideObjectTrigger::player);
    f.ref("GetButton", &HideObjectTrigger::GetButton);
    f.ref("ExitButton", &HideObjectTrigger::ExitButton);
    f.ref("cam", &HideObjectTrigger::cam);
    f.handler("get", &HideObjectTrigger::get);
    f.handler("exit", &HideObjectTrigger::exit);
}

} // namespace gk

GK_COMPONENT(HideObjectTrigger)
