/*
 * Scales both axes by frame time, so full "Vertical" for 0.02 s walks 0.14 metres; the step comes
 * before the turn, along the old heading.
 */
#include "player/PlayerController.h"

#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace gk {

void PlayerController::update() {
    float dt = time().deltaTime;
    transform().translate(vec3(0.0f, 0.0f, input().getAxis("Vertical") * speed * dt), true);
    transform().rotate(vec3(0.0f, input().getAxis("Horizontal") * rotationSpeed * dt, 0.0f), true);
}

} // namespace gk

GK_COMPONENT(PlayerController)
