/*
 * Offsets an object at random while a budget lasts, then holds it at rest. Showing it records the
 * rest position, which needs awake to have filled camTransform first.
 */
#include "progress/CameraShake.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace gk {

void CameraShake::awake() {
    if (!camTransform) camTransform = object().ref();
}

void CameraShake::onEnable() { originalPos = camTransform->transform().localPosition; }

void CameraShake::update() {
    Transform& t = camTransform->transform();
    if (shakeDuration > 0.0f) {
        // Measured from the rest position, not the current one, so the offsets never add up to a
        // drift.
        t.localPosition = originalPos + Random::insideUnitSphere() * shakeAmount;
        shakeDuration -= time().deltaTime * decreaseFactor;
        return;
    }
    shakeDuration = 0.0f;
    // Written in every frame without a shake too, so a local position set elsewhere is
    // overwritten.
    t.localPosition = originalPos;
}

void CameraShake::describe(Fields<CameraShake>& f) {
    f.ref("camTransform", &CameraShake::camTransform);
    f.value("shakeDuration", &CameraShake::shakeDuration);
    f.value("shakeAmount", &CameraShake::shakeAmount);
    f.value("decreaseFactor", &CameraShake::decreaseFactor);
    f.value("originalPos", &CameraShake::originalPos);
}

} // namespace gk

GK_COMPONENT(CameraShake)
