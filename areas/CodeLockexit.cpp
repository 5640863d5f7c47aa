/*
 * Stay and exit callbacks switch one button on and off by the name of the collider met, and the
 * button's handler copies the marker's position to the player.
 */
#include "areas/CodeLockexit.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void CodeLockexit::onTriggerStay(Collider& other) {
    if (other.object().name != "ExitTrigger6") return;
    ButtonExit->setActive(true);
}

void CodeLockexit::onTriggerExit(Collider& other) {
    // Without this test, leaving some other volume would hide the button while the player still
    // stands in this one.
    if (other.object().name != "ExitTrigger6") return;
    ButtonExit->setActive(false);
}

void CodeLockexit::FirstHouseEnter() {
    vec3 goal = SpawnPoint6leave->transform().position();
    Player->transform().setPosition(goal);
}

void CodeLockexit::describe(Fields<CodeLockexit>& f) {
    f.ref("Player", &CodeLockexit::Player);
    f.ref("SpawnPoint6leave", &CodeLockexit::SpawnPoint6leave);
    f.ref("ButtonExit", &CodeLockexit::ButtonExit);
    f.handler("FirstHouseEnter", &CodeLockexit::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(CodeLockexit)
