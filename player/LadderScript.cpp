#include "player/LadderScript.h"

#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "player/FPSController.h"

#include <algorithm>
#include <limits>

namespace gk {

void LadderScript::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    canClimb = true;
    playerOBJ = other.object().ref();
}

void LadderScript::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    playerOBJ.reset();
    canClimb = false;
}

void LadderScript::update() {
    if (!canClimb) return;
    Transform& body = playerOBJ->transform();
    float lift = speed * time().deltaTime;
    // The lift ends with the feet level with the top of the volume: the player stands at the
    // top of the ladder until stepping off, instead of rising out and dropping back in.
    float upright = body.up().y;
    if (upright > 0.0f) lift = std::min(lift, std::max(0.0f, headroom(*playerOBJ) / upright));
    body.translate(vec3(0.0f, lift, 0.0f), true);
    if (auto* fps = playerOBJ->getComponent<FPSController>()) fps->climb();
}

float LadderScript::headroom(const SceneObject& player) const {
    auto* box = object().getComponent<BoxCollider>();
    auto* capsule = player.getComponent<CharacterController>();
    if (!box || !capsule) return std::numeric_limits<float>::infinity();
    float top = transform().transformPoint(box->center + vec3(0.0f, 0.5f * box->size.y, 0.0f)).y;
    float feet = player.transform().position().y + capsule->center.y - 0.5f * capsule->height;
    return top - feet;
}

void LadderScript::describe(Fields<LadderScript>& f) {
    f.value("canClimb", &LadderScript::canClimb);
    f.value("speed", &LadderScript::speed);
}

} // namespace gk

GK_COMPONENT_AS(LadderScript, "ladderScript")
