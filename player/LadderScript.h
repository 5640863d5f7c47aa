#pragma once
// A ladder volume: the player standing in it rises along its own up axis until its feet are
// level with the top of the volume, and stands there until it steps off. While it lifts, the
// player's body does not fall (FPSController::climb).

#include "engine/Component.h"

namespace gk {

class LadderScript : public Component {
public:
    Ref<SceneObject> playerOBJ{"playerOBJ"}; // the player while inside
    bool canClimb = false;
    float speed = 1.0f; // metres per second; default 1

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    static void describe(Fields<LadderScript>& f);

private:
    // Metres from the player's feet up to the top of this volume; unbounded without a box
    // volume or a capsule to measure.
    float headroom(const SceneObject& player) const;
};

} // namespace gk
