#pragma once
// The Gorrak's chase: each frame, while the player stands in front of the monster (strictly
// inside 40 degrees of its facing) and near (strictly under 20 m in a straight line), the monster
// turns a tenth of the way towards the player on the ground plane and, while more than 10 m away
// on that plane, steps 5 cm along its own facing, each 60th of a second (3 m a second at any frame
// rate). Otherwise it stands idle. It drives the three states of its own object's animation
// controller and never harms the player by itself.
//
// Turn and step count the unscaled frame time: the chase goes on while the game is paused.
// The monster walks straight through whatever stands in its way.

#include "engine/AnimationController.h"
#include "engine/Component.h"

namespace gk {

class Chase : public Component {
public:
    static constexpr float kSightAngle = 40.0f;    // degrees off the facing; strictly below counts
    static constexpr float kSightDistance = 20.0f; // metres, straight line; strictly below counts
    static constexpr float kStopDistance = 10.0f;  // metres on the ground plane; steps only beyond
    static constexpr float kTurnFactor = 0.1f;     // share of the remaining turn done per 1/60 s
    static constexpr float kStep = 0.05f;          // metres along the facing per 1/60 s

    Ref<SceneObject> player;               // the player whose position is chased
    Ref<AnimationController> anim{"anim"}; // its own object's controller, found at start

    void start() override;
    void update() override;

    // Whether a monster standing as `self` sees `point` (in front and near, as the chase tests).
    static bool sees(const Transform& self, const vec3& point);

    static void describe(Fields<Chase>& f);
};

} // namespace gk
