#pragma once
// A homing follower: each frame, while farther than `stoppingDistance` from its target, it turns
// towards it (12 × frame time of the way, pitch included) and moves `speed` × frame time along
// its new facing, straight through whatever stands between. With `destroyOnCollision` it removes
// itself when anything enters its trigger volume.

#include "engine/Component.h"

namespace gk {

class SimpleAIController : public Component {
public:
    static constexpr float kTurnRate = 12.0f; // look-at interpolation per second (capped at 1)

    Ref<SceneObject> target;         // the object followed
    bool followTarget = true;        // whether to follow at all; default true
    float speed = 10.0f;             // metres per second; default 10
    float stoppingDistance = 0.0f;   // metres: stops when this close or closer; default 0
    bool destroyOnCollision = false; // removed when anything enters its volume; default false

    void update() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<SimpleAIController>& f);

private:
    void Seek();
};

} // namespace gk
