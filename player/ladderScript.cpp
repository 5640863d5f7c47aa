/*
 * Lifts the player at a steady speed between an enter and an exit report. The reports change
 * canClimb and playerOBJ together, and update relies on that pairing when it uses the reference.
 */
#include "player/ladderScript.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Registry.h"

namespace gk {

void ladderScript::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    canClimb = true;
    playerOBJ = other.object().ref();
}

void ladderScript::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    playerOBJ.reset();
    canClimb = false;
}

void ladderScript::update() {
    if (!canClimb) return;
    // At speed 1, a frame of 0.02 s lifts by 0.02 metres.
    playerOBJ->transform().translate(vec3(0.0f, speed * time().deltaTime, 0.0f), true);
}

void ladderScript::describe(Fields<ladderScript>& f) {
    f.value("canClimb", &ladderScript::canClimb);
    f.value("speed", &ladderScript::speed);
}

} // namespace gk

GK_COMPONENT(ladderScript)
