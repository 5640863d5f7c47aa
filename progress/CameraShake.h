#pragma once
// Shakes an object (its own by default) about the position it had when shown, for as long as
// the budget lasts. The budget is not refilled: showing the object again shakes only when the
// scene or a component has set shakeDuration again.

#include "engine/Component.h"
#include "engine/Math.h"

namespace gk {

class CameraShake : public Component {
public:
    Ref<SceneObject> camTransform{"camTransform"}; // the object to shake; empty: this one
    float shakeDuration = 0.0f;                    // remaining budget; shakes while above 0; default 0
    float shakeAmount = 0.7f;                      // radius of the random offset, metres; default 0.7
    float decreaseFactor = 1.0f;                   // budget used per second of game time; default 1
    vec3 originalPos{0.0f};                        // the rest position, local to the parent; taken when shown

    void awake() override;
    void onEnable() override;
    void update() override;

    static void describe(Fields<CameraShake>& f);
};

} // namespace gk
